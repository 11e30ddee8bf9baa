// The CPU frame buffer path: the frame lives in an ARGB buffer in memory,
// lines are blended straight into it (line_batch.h), quads go through an
// SDL software renderer made for that buffer, and the finished frame is
// copied into the window: enlarged by a whole factor where the window is
// that many times its size (upscale.h), otherwise uploaded once and scaled
// by SDL's software renderer. Taken where the only OpenGL is a software
// rasteriser, or none exists.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/draw_path.h"

// Null with *error set when the window gets no renderer or no frame buffer.
std::unique_ptr<DrawPath> MakeCpuFramePath(SDL_Window* window, const DrawSettings& settings,
                                           std::string* error);

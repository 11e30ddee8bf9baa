// The accelerated path: SDL's GPU renderer (OpenGL on Linux desktops) draws
// each frame into a render-target texture of the logical size, which is
// then scaled to the window. Lines are real one-pixel GL lines, handed to
// SDL so that a run of them becomes one draw call; quads go in one
// SDL_RenderGeometry call per run of quads with the same texture.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/draw_path.h"

// SDL_CreateRenderer for this path: first asks SDL for its "lines" line
// method and for batched drawing, unless the user set SDL_RENDER_LINE_METHOD
// or SDL_RENDER_BATCHING themselves. Null when SDL makes no renderer.
SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window, Uint32 flags);

// Takes the renderer (destroyed on failure). Null with *error set when the
// renderer cannot draw into a texture.
std::unique_ptr<DrawPath> MakeAcceleratedPath(SDL_Renderer* renderer, const DrawSettings& settings,
                                              std::string* error);

// Which drawing path a window gets, and why: the CPU frame buffer or SDL's
// accelerated renderer, from the backend's setting, SDL_RENDER_DRIVER and
// what the display's OpenGL is.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/draw_path.h"

// Makes the drawing path for the window. *description says which renderer
// and why (for the log). Null with *error set when no path can be made.
std::unique_ptr<DrawPath> ChooseDrawPath(SDL_Window* window, const DrawSettings& settings,
                                         std::string* description, std::string* error);

// The OpenGL renderer string of this display, found with a small hidden
// window of its own so the program's window is never recreated; empty with
// *why set when there is no OpenGL. The desktops' platform::GlRendererName.
std::string ProbeGlWithHiddenWindow(std::string* why);

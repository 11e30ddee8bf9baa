// The SDL backend's one state object, shared by the engine operations, the
// operating-system calls and the backend controls. Private to engine/sdl.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/common/backend_control.h"
#include "engine/common/shared_controls.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/input.h"
#include "engine/sdl/renderer.h"
#include "engine/pack/resources.h"
#include "gfx/engine.h"

struct EngineStates {
  std::string title = "QuenPath";
  bool windowed = true;
  int width = 800;
  int height = 600;
  bool hideMouse = true;
  bool useSound = false;
  bool dontSuspend = false;
  bool textureFilter = true;
  int fps = 0;
  hgeCallback frameFunc = nullptr;
  hgeCallback renderFunc = nullptr;
};

// The controls' settings read when the window opens. Frame capture and
// skipping unchanged frames are the renderer's own settings; the clock, the
// hooks and the frame limit are every backend's (shared_controls.h).
struct BackendControls {
  std::string videoDriver;
  backend::RendererChoice rendererChoice = backend::RendererChoice::Automatic;
};

struct Backend {
  EngineStates states;
  BackendControls controls;
  std::string error = "";

  bool videoUp = false;
  SDL_Window* window = nullptr;
  FrameRenderer renderer;
  InputState input;
  FrameLoop loop;

  bool textureLoadWarned = false;
  bool soundWarned = false;
};

Backend& TheBackend();

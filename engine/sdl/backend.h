// The SDL backend's one state object, shared by the engine operations, the
// operating-system calls and the backend controls. Private to engine/sdl.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/common/backend_control.h"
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

// The controls' settings read when the window opens and by the loop. Frame
// capture and skipping unchanged frames are the renderer's own settings.
struct BackendControls {
  std::string videoDriver;
  backend::RendererChoice rendererChoice = backend::RendererChoice::Automatic;
  float manualDelta = 0.0f;
  int frameLimit = 0;
  backend::BeforeFrameHook beforeFrame;
  backend::AfterFrameHook afterFrame;
  backend::MessageBoxHook messageBox;
  backend::ProgramStarterHook programStarter;
};

struct Backend {
  EngineStates states;
  BackendControls controls;
  std::string error = "";

  bool videoUp = false;
  SDL_Window* window = nullptr;
  FrameRenderer renderer;
  InputState input;
  ResourceStore resources;
  FrameLoop loop;

  bool textureLoadWarned = false;
  bool soundWarned = false;
};

Backend& TheBackend();

// What the backend controls (backend_control.h) set that every backend keeps
// alike: the manual clock, the frame limit, the frame hooks, the hooks in
// place of the message box and the program starter, and the injected input.
// engine/common defines those controls once; a backend reads the settings
// here and defines the controls of its own parts (video, renderer, frames).
#pragma once

#include "engine/common/backend_control.h"
#include "engine/common/engine_input.h"

struct SharedControls {
  float manualDelta = 0.0f;  // 0: the backend's own clock
  int frameLimit = 0;        // 0: no limit
  backend::BeforeFrameHook beforeFrame;
  backend::AfterFrameHook afterFrame;
  backend::MessageBoxHook messageBox;
  backend::ProgramStarterHook programStarter;
};

SharedControls& Controls();

// ---- Defined by the backend ---------------------------------------------------
// The input state injected input is queued in.
EngineInput& ControlledInput();
// Puts the backend's own controls back to their defaults (ResetControls).
void ResetOwnControls();

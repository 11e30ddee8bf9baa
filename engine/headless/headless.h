// The headless backend's one state object, shared by the engine operations,
// the frame loop, the operating-system calls and the controls. Private to
// engine/headless.
#pragma once

#include <string>
#include <vector>

#include "engine/common/backend_control.h"
#include "engine/common/engine_input.h"
#include "engine/headless/drawing_counts.h"
#include "engine/pack/resources.h"
#include "gfx/engine.h"

struct HeadlessStates {
  int width = 800;
  int height = 600;
  int fps = 0;
  hgeCallback frameFunc = nullptr;
  hgeCallback renderFunc = nullptr;
};

struct HeadlessControls {
  float manualDelta = 0.0f;
  int frameLimit = 0;
  backend::BeforeFrameHook beforeFrame;
  backend::AfterFrameHook afterFrame;
  backend::MessageBoxHook messageBox;
  backend::ProgramStarterHook programStarter;
};

// A loaded texture: only its decoded size is kept.
struct HeadlessTexture {
  int width = 0, height = 0;
  bool live = false;
};

struct Headless {
  HeadlessStates states;
  HeadlessControls controls;
  std::string error;

  bool initiated = false;
  EngineInput input;
  ResourceStore resources;
  // Handle h is textures[h - 1]; handles are not reused.
  std::vector<HeadlessTexture> textures;
  headless::DrawingCounts counts;

  bool closeRequested = false;
  long long frameIndex = 0;
  float delta = 0.0f;
  bool textureLoadWarned = false;
};

Headless& TheHeadless();

// The frame period the loop runs at without a manual clock.
float NominalFrameSeconds(const HeadlessStates& states);

// Runs up to `count` frames (0: until the loop ends); returns the number
// run, *ended set when the frame callback or a close ended the loop.
int RunHeadlessFrames(int count, bool* ended);

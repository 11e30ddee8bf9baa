// The headless backend's one state object, shared by the engine operations,
// the frame loop, the operating-system calls and the controls (the settings
// every backend keeps alike are in shared_controls.h). Private to
// engine/headless.
#pragma once

#include <string>
#include <vector>

#include "engine/common/backend_control.h"
#include "engine/common/engine_input.h"
#include "engine/common/shared_controls.h"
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

// A loaded texture: only its decoded size is kept.
struct HeadlessTexture {
  int width = 0, height = 0;
  bool live = false;
};

struct Headless {
  HeadlessStates states;
  std::string error;

  bool initiated = false;
  EngineInput input;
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

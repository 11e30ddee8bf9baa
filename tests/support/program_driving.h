// Helpers for the benchmarks and tests that drive the real program on the
// SDL backend with injected input (RunProgram with frame hooks).
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "app/config.h"
#include "app/frame.h"

// House positions spread over the map as a user places them: random, inside
// the map and above the link row, more than the 32 px house spacing apart.

inline std::vector<std::pair<float, float>> SpacedHousePositions(int n, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> across(20, 940), down(20, 920);
  std::vector<std::pair<float, float>> placed;
  while (static_cast<int>(placed.size()) < n) {
    const float x = static_cast<float>(across(generator));
    const float y = static_cast<float>(down(generator));
    bool clear = true;
    for (const auto& [px, py] : placed)
      if ((px - x) * (px - x) + (py - y) * (py - y) < 33.0f * 33.0f) clear = false;
    if (clear) placed.emplace_back(x, y);
  }
  return placed;
}

// A render callback for the frames that only build a scene up: it measures
// the tours as FrameRender does (the evolution step ranks by those lengths)
// but shows nothing. The lines it records are dropped by the next
// Gfx_BeginScene, as a frame that is never ended is.
inline bool MeasureToursOnly() {
  if (Engine && Engine->Gfx_BeginScene(0)) DrawTours();
  return false;
}

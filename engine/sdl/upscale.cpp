// Whole-factor enlargement (see upscale.h): each frame row is widened once,
// then copied into the window rows below it.
#include "engine/sdl/upscale.h"

#include <algorithm>
#include <cstring>

void UpscaleFrame(const PixelFrame& frame, int factor, uint32_t* out, long long outPitch) {
  if (!frame.pixels || !out || factor < 1 || frame.width <= 0 || frame.height <= 0) return;
  const size_t outWidth = static_cast<size_t>(frame.width) * factor;
  for (int y = 0; y < frame.height; ++y) {
    const uint32_t* from = frame.pixels + static_cast<long long>(y) * frame.pitch;
    uint32_t* row = out + static_cast<long long>(y) * factor * outPitch;
    if (factor == 1) {
      std::memcpy(row, from, outWidth * 4);
      continue;
    }
    if (factor == 2) {
      for (int x = 0; x < frame.width; ++x) row[2 * x] = row[2 * x + 1] = from[x];
    } else {
      for (int x = 0; x < frame.width; ++x) std::fill_n(row + x * factor, factor, from[x]);
    }
    for (int copy = 1; copy < factor; ++copy) std::memcpy(row + copy * outPitch, row, outWidth * 4);
  }
}

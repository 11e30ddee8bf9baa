// Whole-factor enlargement (see upscale.h): each frame row is widened once,
// then copied into the window rows below it. At factor 2, where SSE2 is
// there and the window's rows are 16-byte aligned, both window rows are
// written at once with streaming stores: measured half a millisecond less
// per frame at a desktop scale of 2 (bench/README.md).
#include "engine/sdl/upscale.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Twice as large, straight to memory: streaming stores leave the window's
// surface out of the cache, which the display server reads from another
// core right after. False, writing nothing, when the rows are not aligned.
bool DoubleStreamed(const PixelFrame& frame, uint32_t* out, long long outPitch) {
  if ((reinterpret_cast<uintptr_t>(out) | static_cast<uintptr_t>(outPitch * 4)) & 15) return false;
  const int wide = frame.width & ~1;
  for (int y = 0; y < frame.height; ++y) {
    const uint32_t* from = frame.pixels + static_cast<long long>(y) * frame.pitch;
    uint32_t* top = out + static_cast<long long>(y) * 2 * outPitch;
    uint32_t* bottom = top + outPitch;
    int x = 0;
    for (; x + 4 <= wide; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      const __m128i lo = _mm_unpacklo_epi32(v, v), hi = _mm_unpackhi_epi32(v, v);
      _mm_stream_si128(reinterpret_cast<__m128i*>(top + 2 * x), lo);
      _mm_stream_si128(reinterpret_cast<__m128i*>(top + 2 * x + 4), hi);
      _mm_stream_si128(reinterpret_cast<__m128i*>(bottom + 2 * x), lo);
      _mm_stream_si128(reinterpret_cast<__m128i*>(bottom + 2 * x + 4), hi);
    }
    for (; x < frame.width; ++x)
      top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = from[x];
  }
  _mm_sfence();
  return true;
}
#endif

}  // namespace

void UpscaleFrame(const PixelFrame& frame, int factor, uint32_t* out, long long outPitch) {
  if (!frame.pixels || !out || factor < 1 || frame.width <= 0 || frame.height <= 0) return;
#if defined(__SSE2__)
  if (factor == 2 && DoubleStreamed(frame, out, outPitch)) return;
#endif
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

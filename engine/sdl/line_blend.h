// Lines drawn straight into a 32-bit ARGB frame buffer: the software path's
// line drawing. This file holds the rule and its plain implementation,
// BlendLine, which is the reference: the batch drawing of line_batch.h,
// which the frame uses, must give exactly its bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct PixelFrame {
  uint32_t* pixels = nullptr;  // 0xAARRGGBB, row by row
  int width = 0;
  int height = 0;
  int pitch = 0;  // pixels from one row to the next
};

struct LineSegment {
  float x1, y1, x2, y2;
  uint32_t colour;
};

// The rule. A one-pixel line from (x1, y1) to (x2, y2) covers these pixels:
// a point lies in the pixel that contains it (pixel i covers [i, i + 1));
// the pixels follow Bresenham's path from the start pixel to the end pixel,
// the end pixel itself left out so that joined segments blend their shared
// corner once. Clipped to the frame; non-finite coordinates, alpha 0 and a
// line that starts and ends in one pixel draw nothing. Each pixel it covers
// is blended once, channel by channel, with a = alpha + alpha / 128 (so
// 0..256, and 255 gives the colour exactly):
//   new = (old * (256 - a) + colour * a) >> 8
// and made opaque.
void BlendLine(const PixelFrame& frame, float x1, float y1, float x2, float y2, uint32_t colour);

// One pixel blended by the rule above.
uint32_t BlendPixel(uint32_t under, uint32_t colour);

// A line reduced to its start and end pixels.
struct PixelLine {
  long long x0, y0, xe, ye;
};
// False when the line draws nothing whatever its colour (non-finite, or one
// pixel long).
bool LineEnds(float x1, float y1, float x2, float y2, PixelLine* out);

// The line's pixels inside the frame, in the order BlendLine visits them:
// `count` steps from `first`, each moving `majorStep` and, when Bresenham's
// error term says so, `minorStep` (see WalkLine).
struct LineWalk {
  uint32_t* first = nullptr;
  long long count = 0;
  long long majorStep = 0, minorStep = 0;
  long long remainder = 0, twoMinor = 0, twoMajor = 0;
};
// False when no pixel of the line lies in the frame.
bool ClipLine(const PixelFrame& frame, const PixelLine& line, LineWalk* walk);

// Calls visit(pixel pointer) for every pixel of the walk. Everything the loop
// needs is a local, so that stores through the pointer cannot make the
// compiler reload it.
template <typename Visit>
inline void WalkLine(const LineWalk& walk, Visit&& visit) {
  uint32_t* p = walk.first;
  const long long majorStep = walk.majorStep, minorStep = walk.minorStep;
  const long long twoMinor = walk.twoMinor, twoMajor = walk.twoMajor;
  long long remainder = walk.remainder;
  for (long long count = walk.count; count > 0; --count) {
    visit(p);
    p += majorStep;
    remainder += twoMinor;
    if (remainder >= twoMajor) {
      remainder -= twoMajor;
      p += minorStep;
    }
  }
}

// Fills the frame with the colour, made opaque.
void FillFrame(const PixelFrame& frame, uint32_t colour);

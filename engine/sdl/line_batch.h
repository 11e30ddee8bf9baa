// The frame's lines drawn as a batch, byte for byte as BlendLine draws them
// one after another (line_blend.h), but faster where the program needs it:
// its tours are thousands of faint lines of one colour, and a population
// that has evolved a while shares most of its edges, so the same line comes
// many times in one frame.
//
// How: within a run of consecutive lines of one colour, lines with the same
// start and end pixels cover the same pixels; each such line is walked once
// and every pixel it covers gets the colour blended n times at once, n being
// how often it came. The blend of one colour over a channel value is a
// function f of that value alone, so n blends are f applied n times: an
// exact table per n, built with BlendPixel. Lines of one colour may be
// blended in any order, as each pixel only sees f applied once per line
// that covers it. Measured on the full-load frame in bench/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sdl/line_blend.h"

class LineBatch {
 public:
  // Draws the lines as BlendLine would, one after another in order.
  void Blend(const PixelFrame& frame, const LineSegment* lines, size_t count);

 private:
  struct Unique {
    PixelLine line;
    uint32_t times;
  };
  void BlendRun(const PixelFrame& frame, const LineSegment* lines, size_t count);
  // The table for n blends of colour_, pre-shifted to each channel's place:
  // three runs of 256 entries (red, green, blue).
  const uint32_t* Times(uint32_t n);

  std::vector<int32_t> slots_;  // open addressing into uniques_, -1 empty
  std::vector<Unique> uniques_;
  uint32_t colour_ = 0;           // whose tables tables_ holds
  std::vector<uint32_t> tables_;  // 768 entries per n, from n = 1 up
};

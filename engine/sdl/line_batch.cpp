// Lines drawn as a batch: identical lines of one colour merged and blended
// n times at once through an exact table (see line_batch.h).
#include "engine/sdl/line_batch.h"

#include <algorithm>

namespace {

// f applied n times settles for good within 255 steps: f is non-decreasing,
// so each channel's value moves one way only, and a value that stops
// moving stays. Beyond 255 the table of 255 is exact (black at alpha 1
// takes all 255 steps from 255 to 0).
constexpr uint32_t MAX_TIMES = 255;

uint64_t Hash(const PixelLine& line) {
  uint64_t h = static_cast<uint64_t>(line.x0);
  for (long long v : {line.y0, line.xe, line.ye})
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(v);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

bool SameLine(const PixelLine& a, const PixelLine& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.xe == b.xe && a.ye == b.ye;
}

}  // namespace

void LineBatch::Blend(const PixelFrame& frame, const LineSegment* lines, size_t count) {
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || !lines) return;
  for (size_t i = 0; i < count;) {
    size_t end = i + 1;
    while (end < count && lines[end].colour == lines[i].colour) ++end;
    BlendRun(frame, lines + i, end - i);
    i = end;
  }
}

void LineBatch::BlendRun(const PixelFrame& frame, const LineSegment* lines, size_t count) {
  const uint32_t colour = lines[0].colour;
  if ((colour >> 24) == 0) return;

  size_t capacity = 16;
  while (capacity < 2 * count) capacity *= 2;
  slots_.assign(capacity, -1);
  uniques_.clear();
  for (size_t i = 0; i < count; ++i) {
    PixelLine line;
    if (!LineEnds(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, &line)) continue;
    for (size_t slot = Hash(line) & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
      const int32_t at = slots_[slot];
      if (at < 0) {
        slots_[slot] = static_cast<int32_t>(uniques_.size());
        uniques_.push_back({line, 1});
        break;
      }
      if (SameLine(uniques_[static_cast<size_t>(at)].line, line)) {
        ++uniques_[static_cast<size_t>(at)].times;
        break;
      }
    }
  }

  const bool opaque = (colour >> 24) == 0xFF;
  const uint32_t solid = colour | 0xFF000000u;
  if (colour != colour_) {
    colour_ = colour;
    tables_.clear();
  }
  for (const Unique& u : uniques_) {
    LineWalk walk;
    if (!ClipLine(frame, u.line, &walk)) continue;
    if (opaque) {
      // Once or n times, an opaque colour replaces.
      WalkLine(walk, [solid](uint32_t* p) { *p = solid; });
      continue;
    }
    const uint32_t* red = Times(std::min(u.times, MAX_TIMES));
    const uint32_t *green = red + 256, *blue = red + 512;
    WalkLine(walk, [red, green, blue](uint32_t* p) {
      const uint32_t d = *p;
      *p = red[(d >> 16) & 0xFF] | green[(d >> 8) & 0xFF] | blue[d & 0xFF];
    });
  }
}

const uint32_t* LineBatch::Times(uint32_t n) {
  const size_t have = tables_.size() / 768;
  if (have < n) {
    tables_.resize(static_cast<size_t>(n) * 768);
    // Once: BlendPixel itself, on grey so that one call gives all three
    // channels. n times: once more over n - 1 times, channel by channel.
    uint32_t* once = tables_.data();
    if (have == 0) {
      for (uint32_t v = 0; v < 256; ++v) {
        const uint32_t d = BlendPixel(0xFF000000u | v << 16 | v << 8 | v, colour_);
        once[v] = 0xFF000000u | (d & 0xFF0000u);
        once[256 + v] = d & 0x00FF00u;
        once[512 + v] = d & 0x0000FFu;
      }
    }
    for (size_t k = std::max<size_t>(have, 1); k < n; ++k) {
      const uint32_t* before = tables_.data() + (k - 1) * 768;
      uint32_t* now = tables_.data() + k * 768;
      for (uint32_t v = 0; v < 256; ++v) {
        now[v] = once[(before[v] >> 16) & 0xFF];
        now[256 + v] = once[256 + ((before[256 + v] >> 8) & 0xFF)];
        now[512 + v] = once[512 + (before[512 + v] & 0xFF)];
      }
    }
  }
  return tables_.data() + static_cast<size_t>(n - 1) * 768;
}

// The batch line drawing against the plain one: LineBatch::Blend must leave
// exactly the bytes that BlendLine leaves, line after line in order.
#include "engine/sdl/line_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/sdl/line_blend.h"

namespace {

// A frame whose pitch is wider than its width, with a margin that no line
// may touch.
struct Canvas {
  int width, height, pitch;
  std::vector<uint32_t> pixels;
  Canvas(int w, int h, std::mt19937& random) : width(w), height(h), pitch(w + 3) {
    pixels.resize(static_cast<size_t>(pitch) * h);
    for (uint32_t& p : pixels) p = random() | 0xFF000000u;
  }
  PixelFrame Frame() { return PixelFrame{pixels.data(), width, height, pitch}; }
};

std::vector<uint32_t> Reference(Canvas canvas, const std::vector<LineSegment>& lines) {
  for (const LineSegment& l : lines) BlendLine(canvas.Frame(), l.x1, l.y1, l.x2, l.y2, l.colour);
  return canvas.pixels;
}

std::vector<uint32_t> Batched(Canvas canvas, const std::vector<LineSegment>& lines,
                              LineBatch& batch) {
  batch.Blend(canvas.Frame(), lines.data(), lines.size());
  return canvas.pixels;
}

// Where the two differ first, for the failure message.
std::string FirstDifference(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got,
                            int pitch) {
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != got[i]) {
      char text[120];
      std::snprintf(text, sizeof text, "pixel (%d, %d): BlendLine 0x%08X, LineBatch 0x%08X",
                    static_cast<int>(i % pitch), static_cast<int>(i / pitch), want[i], got[i]);
      return text;
    }
  return "none";
}

// Random lines of every kind the rule speaks of, drawn from a few colours
// so that runs of one colour and repeated lines occur, as in the program.
std::vector<LineSegment> RandomLines(std::mt19937& random, int w, int h, int count) {
  const float inf = std::numeric_limits<float>::infinity();
  const uint32_t colours[] = {0x10FFFF00u, 0x10FFFF00u, 0x10FFFF00u, 0x80FFFFFFu,
                              0xFF00FFFFu, 0x00FFFFFFu, 0x01123456u, 0xFEABCDEFu};
  std::uniform_real_distribution<float> inside(-0.5f, 1.5f), unit(0.0f, 1.0f);
  std::vector<LineSegment> lines;
  uint32_t colour = colours[0];
  while (static_cast<int>(lines.size()) < count) {
    if (random() % 6 == 0) colour = colours[random() % 8];
    const float x1 = inside(random) * w, y1 = inside(random) * h;
    float x2 = inside(random) * w, y2 = inside(random) * h;
    switch (random() % 12) {
      case 0:  // steep
        x2 = x1 + (unit(random) - 0.5f) * 6;
        break;
      case 1:  // shallow
        y2 = y1 + (unit(random) - 0.5f) * 6;
        break;
      case 2:  // zero length, or within one pixel
        x2 = x1 + unit(random) * 0.4f;
        y2 = y1;
        break;
      case 3:  // wholly off the frame
        x2 = -5.0f - unit(random) * w;
        lines.push_back({-3.0f - unit(random) * w, y1, x2, y2, colour});
        continue;
      case 4:  // far beyond any frame, or not a number
        lines.push_back({-1e30f, y1, 1e30f, y2, colour});
        lines.push_back({x1, inf, x2, y2, colour});
        continue;
      case 5:  // the same line again, reversed, and through the same pixels
        if (!lines.empty()) {
          const LineSegment last = lines.back();
          lines.push_back(last);
          lines.push_back({last.x2, last.y2, last.x1, last.y1, colour});
          lines.push_back({last.x1 + 0.01f, last.y1 + 0.01f, last.x2, last.y2, colour});
          continue;
        }
        break;
      default:
        break;
    }
    lines.push_back({x1, y1, x2, y2, colour});
  }
  return lines;
}

TEST(LineBatch, GivesBlendLinesBytesForRandomLines) {
  std::mt19937 random(2415);
  LineBatch batch;  // one for all rounds, as the frame keeps one
  for (int round = 0; round < 300; ++round) {
    const int w = 8 + static_cast<int>(random() % 90), h = 8 + static_cast<int>(random() % 70);
    Canvas canvas(w, h, random);
    const auto lines = RandomLines(random, w, h, 1 + static_cast<int>(random() % 120));
    const auto want = Reference(canvas, lines), got = Batched(canvas, lines, batch);
    ASSERT_TRUE(want == got) << "round " << round << ", " << lines.size() << " lines on " << w
                             << " x " << h << ": " << FirstDifference(want, got, canvas.pitch);
  }
}

TEST(LineBatch, GivesBlendLinesBytesForToursThatShareEdges) {
  // A population as the program draws it: closed tours over the same
  // points, most of them copies of others with a few edges changed.
  std::mt19937 random(45);
  const int w = 160, h = 120, points = 40, tours = 45;
  std::vector<std::pair<float, float>> at;
  for (int i = 0; i < points; ++i)
    at.push_back({static_cast<float>(random() % w), static_cast<float>(random() % h)});
  std::vector<std::vector<int>> population(1);
  for (int i = 0; i < points; ++i) population[0].push_back(i);
  std::shuffle(population[0].begin(), population[0].end(), random);
  while (static_cast<int>(population.size()) < tours) {
    std::vector<int> child = population[random() % population.size()];
    std::swap(child[random() % points], child[random() % points]);
    population.push_back(child);
  }
  for (const uint32_t colour : {0x10FFFF00u, 0xFF00FFFFu}) {
    std::vector<LineSegment> lines;
    for (const auto& tour : population)
      for (int j = 0; j < points; ++j) {
        const auto a = at[tour[j]], b = at[tour[(j + 1) % points]];
        lines.push_back({a.first, a.second, b.first, b.second, colour});
      }
    Canvas canvas(w, h, random);
    LineBatch batch;
    const auto want = Reference(canvas, lines), got = Batched(canvas, lines, batch);
    EXPECT_TRUE(want == got) << std::hex << colour << ": "
                             << FirstDifference(want, got, canvas.pitch);
  }
}

TEST(LineBatch, OneLineManyTimesOverEveryChannelValue) {
  // Pixel x holds x in red, 255 - x in green and a scramble of x in blue:
  // every channel value, under many repeats of one line, up to well past
  // the 255 repeats after which more change nothing. Black at alpha 1 needs
  // all 255 to take a channel from 255 down to 0.
  std::mt19937 random(1);
  for (const uint32_t colour :
       {0x10FFFF00u, 0x80FF0000u, 0x01FFFFFFu, 0x01000000u, 0xFE123456u, 0x7F808080u}) {
    for (const int times : {1, 2, 3, 17, 254, 255, 256, 300}) {
      Canvas canvas(256, 1, random);
      for (uint32_t x = 0; x < 256; ++x)
        canvas.pixels[x] = 0xFF000000u | x << 16 | (255 - x) << 8 | ((x * 37) & 0xFF);
      const std::vector<LineSegment> lines(static_cast<size_t>(times),
                                           LineSegment{0.0f, 0.5f, 256.0f, 0.5f, colour});
      LineBatch batch;
      const auto want = Reference(canvas, lines), got = Batched(canvas, lines, batch);
      EXPECT_TRUE(want == got) << std::hex << colour << std::dec << " " << times
                               << " times: " << FirstDifference(want, got, canvas.pitch);
    }
  }
}

TEST(LineBatch, EmptyFramesAndBatchesDrawNothing) {
  std::mt19937 random(3);
  Canvas canvas(16, 16, random);
  const auto before = canvas.pixels;
  const LineSegment line{1, 1, 14, 9, 0xFFFFFFFFu};
  LineBatch batch;
  batch.Blend(canvas.Frame(), nullptr, 5);
  batch.Blend(canvas.Frame(), &line, 0);
  batch.Blend(PixelFrame{nullptr, 16, 16, 16}, &line, 1);
  batch.Blend(PixelFrame{canvas.pixels.data(), 0, 16, 16}, &line, 1);
  EXPECT_EQ(canvas.pixels, before);
  batch.Blend(canvas.Frame(), &line, 1);
  EXPECT_NE(canvas.pixels, before);  // the same batch does draw on a real frame
}

}  // namespace

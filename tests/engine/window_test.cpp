// The window's size on the desktop, and when its enlarged picture may use
// nearest-neighbour sampling.
#include "engine/sdl/window.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowSize, TheDrawingAreaIsScaledDownOnlyWhenTheDesktopIsTooSmall) {
  struct Case {
    int usableW, usableH, w, h;
  } cases[] = {
      {1280, 1024, 1200, 960},                         // just room for the frame: as it is
      {1920, 1040, 1200, 960}, {1366, 728, 830, 664},  // a small laptop: by the height
      {1000, 2000, 984, 787},                          // a narrow portrait screen: by the width
      {0, 0, 1200, 960},                               // desktop unknown
      {40, 40, 1, 1},                                  // absurdly small: still a window
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    FitWindowToDesktop(1200, 960, c.usableW, c.usableH, &w, &h);
    EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
    EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
    if (h > 100) {
      EXPECT_NEAR(static_cast<double>(w) / h, 1.25, 0.01) << "the shape is kept";
    }
  }
}

TEST(WindowSize, TheUpscaleIsWholeOnlyAtAnExactFactorOfTwoOrMore) {
  const struct {
    int pixelW, pixelH;
    bool whole;
  } cases[] = {
      {1200, 960, false},                                            // not enlarged at all
      {2400, 1920, true},  {3600, 2880, true}, {2400, 1900, false},  // one side short of the factor
      {1800, 1440, false},                                           // 1.5
      {600, 480, false},                                             // smaller
      {0, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WholeUpscale(1200, 960, c.pixelW, c.pixelH), c.whole)
        << c.pixelW << " x " << c.pixelH;
}

TEST(WindowSize, ADesktopTooSmallForTheScaledWindowGetsItFittedAndLinear) {
  // Scale 2 on a 2560 x 1440 desktop: 2400 x 1920 does not fit.
  int w = 0, h = 0;
  FitWindowToDesktop(2 * 1200, 2 * 960, 2560, 1440, &w, &h);
  EXPECT_LT(h, 1440);
  EXPECT_NEAR(static_cast<double>(w) / h, 1.25, 0.01);
  EXPECT_FALSE(WholeUpscale(1200, 960, w, h));
  // With room, the whole factor stays.
  FitWindowToDesktop(2 * 1200, 2 * 960, 3000, 2400, &w, &h);
  EXPECT_EQ(w, 2400);
  EXPECT_EQ(h, 1920);
  EXPECT_TRUE(WholeUpscale(1200, 960, w, h));
}

TEST(WindowSize, TheLargestWholeFactorThatFitsTheDesktop) {
  const struct {
    int factor, usableW, usableH, fitting;
  } cases[] = {
      {2, 1920, 1040, 1},  // 150 % on a 1080p screen: 2400 x 1920 would be shrunk
      {2, 3840, 2080, 2},  // 150 % on a 4K screen: room for 2
      {3, 3840, 2080, 2},  // 300 % there: 2 is the largest that fits
      {1, 1920, 1040, 1},  // 100 %: nothing to choose
      {2, 0, 0, 2},        // desktop unknown: as asked
      {4, 1280, 1024, 1},  // no room even for 2
  };
  for (const auto& c : cases)
    EXPECT_EQ(LargestFittingFactor(1200, 960, c.factor, c.usableW, c.usableH), c.fitting)
        << c.factor << " on " << c.usableW << " x " << c.usableH;
}

}  // namespace

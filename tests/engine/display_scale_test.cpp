// The desktop's scale factor from GDK_SCALE and the X resources, and when
// the enlarged picture may use nearest-neighbour sampling.
#include "engine/sdl/display_scale.h"

#include <gtest/gtest.h>

#include "engine/sdl/backend.h"

namespace {

TEST(DisplayScale, ComesFromGdkScaleElseXftDpiRoundedToAWholeFactor) {
  const struct {
    const char* gdkScale;
    const char* resources;
    int factor;
    const char* source;
  } cases[] = {
      {nullptr, nullptr, 1, ""},
      {nullptr, "", 1, ""},
      {nullptr, "Xft.dpi:\t96\n", 1, "Xft.dpi 96"},
      {nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2, "Xft.dpi 192"},
      {nullptr, "Xft.dpi: 120\n", 1, "Xft.dpi 120"},  // 1.25
      {nullptr, "Xft.dpi: 144\n", 2, "Xft.dpi 144"},  // 1.5 rounds up
      {nullptr, "Xft.dpi: 288\n", 3, "Xft.dpi 288"},
      {nullptr, "Xft.dpi: 191.5\n", 2, "Xft.dpi 191.5"},
      {nullptr, "*dpi: 192\n", 2, "Xft.dpi 192"},   // a wildcard the resource manager resolves
      {nullptr, "Xft.dpi: 40\n", 1, "Xft.dpi 40"},  // never below 1
      {nullptr, "Xft.dpi: 96000\n", MAX_DISPLAY_SCALE, "Xft.dpi 96000"},
      {nullptr, "Xft.dpi: lots\n", 1, ""},
      {nullptr, "Xft.dpi: -192\n", 1, ""},
      {nullptr, "Xcursor.size: 48\n", 1, ""},
      {"2", nullptr, 2, "GDK_SCALE 2"},
      {"2", "Xft.dpi: 96\n", 2, "GDK_SCALE 2"},   // GDK_SCALE wins
      {"1", "Xft.dpi: 192\n", 1, "GDK_SCALE 1"},  // also downwards
      {"0", "Xft.dpi: 192\n", 2, "Xft.dpi 192"},  // not a scale: ignored
      {"two", "Xft.dpi: 192\n", 2, "Xft.dpi 192"},
      {"", "Xft.dpi: 192\n", 2, "Xft.dpi 192"},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.gdkScale ? c.gdkScale : "(unset)") + " / " +
                              (c.resources ? c.resources : "(none)");
    const DisplayScale scale = ScaleFromSettings(c.gdkScale, c.resources);
    EXPECT_EQ(scale.factor, c.factor) << label;
    EXPECT_EQ(scale.source, c.source) << label;
  }
}

TEST(DisplayScale, TheUpscaleIsWholeOnlyAtAnExactFactorOfTwoOrMore) {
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

TEST(DisplayScale, ADesktopTooSmallForTheScaledWindowGetsItFittedAndLinear) {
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

}  // namespace

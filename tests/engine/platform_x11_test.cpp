// The posix platform's display part: the desktop's scale factor from
// GDK_SCALE and the X resources.
#include "engine/sdl/platform_x11.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null gdkScale means the variable is unset, and null resources means no resource string.
// Otherwise GDK_SCALE wins when it is a positive whole number. If not, Xft.dpi / 96 is rounded to
// a whole factor: 120 gives 1.25, so 1; 144 gives 1.5, rounded up to 2; 191.5 gives about 1.995,
// so 2. The result is clamped between 1 (40 gives 0.42) and MAX_DISPLAY_SCALE. The source names
// the setting used, or is empty for the default 1.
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
    // The label names both inputs, so a failing row can be found in the table.
    const std::string label = std::string(c.gdkScale ? c.gdkScale : "(unset)") + " / " +
                              (c.resources ? c.resources : "(none)");
    // ScaleFromSettings works on the raw strings alone, so every case runs without an X display.
    const platform::DisplayScale scale = ScaleFromSettings(c.gdkScale, c.resources);
    EXPECT_EQ(scale.factor, c.factor) << label;
    EXPECT_EQ(scale.source, c.source) << label;
  }
}

}  // namespace

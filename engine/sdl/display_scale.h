// The desktop's scale factor, so that the window opens at the size the
// desktop draws everything else on a high-density screen, and the sampling
// that keeps the enlarged picture sharp.
//
// On X11 the factor comes from GDK_SCALE when set, otherwise from Xft.dpi in
// the X resources (96 = 1, 192 = 2). On Wayland SDL knows the output's scale
// itself and hands out a window of that many pixels per point (the window
// is made with SDL_WINDOW_ALLOW_HIGHDPI), so the factor here is 1.
#pragma once

#include <string>

struct DisplayScale {
  int factor = 1;      // whole, at least 1
  std::string source;  // what it came from, for the log ("Xft.dpi 192")
};

// The factor for a GDK_SCALE value and an X resource string (either may be
// null): GDK_SCALE wins when it is a number of at least 1, then Xft.dpi / 96;
// rounded to the nearest whole factor, at least 1 and at most
// MAX_DISPLAY_SCALE.
DisplayScale ScaleFromSettings(const char* gdkScale, const char* xResources);

// The factor of the desktop behind SDL's current video driver.
DisplayScale DesktopScale();

// True when a picture of the logical size fills the pixels exactly at a
// whole factor of 2 or more: then every logical pixel is a square of whole
// pixels, and nearest-neighbour sampling enlarges it without blurring edges.
bool WholeUpscale(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight);

constexpr int MAX_DISPLAY_SCALE = 16;

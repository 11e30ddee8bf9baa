// The desktop's scale factor from GDK_SCALE and the X resources (Xft.dpi).
#include "engine/sdl/display_scale.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double BASE_DPI = 96.0;

// A number of the whole text (surrounding blanks allowed), or NaN.
double ParseNumber(const char* text) {
  if (!text) return NAN;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return NAN;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' && std::isfinite(value) ? value : NAN;
}

int WholeFactor(double scale) {
  if (!(scale >= 1.0)) return 1;
  if (scale >= MAX_DISPLAY_SCALE) return MAX_DISPLAY_SCALE;
  return static_cast<int>(std::floor(scale + 0.5));  // 1.5 (144 dpi) is 2
}

// Xft.dpi as the X resource manager resolves it (wildcards such as "*dpi"
// included); empty when it is not set.
std::string XftDpi(const char* xResources) {
  if (!xResources || !*xResources) return "";
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(xResources);
  if (!database) return "";
  std::string dpi;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
    dpi.assign(value.addr, strnlen(value.addr, value.size));
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

DisplayScale ScaleFromSettings(const char* gdkScale, const char* xResources) {
  const double gdk = ParseNumber(gdkScale);
  if (gdk >= 1.0) return {WholeFactor(gdk), std::string("GDK_SCALE ") + gdkScale};
  const std::string dpiText = XftDpi(xResources);
  const double dpi = ParseNumber(dpiText.c_str());
  if (dpi > 0.0) return {WholeFactor(dpi / BASE_DPI), "Xft.dpi " + dpiText};
  return {};
}

DisplayScale DesktopScale() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return {};
  const char* gdkScale = SDL_getenv("GDK_SCALE");
  if (ParseNumber(gdkScale) >= 1.0) return ScaleFromSettings(gdkScale, nullptr);
  // A connection of our own: SDL's is not reachable before the window
  // exists, and the resources are read once at start.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  const DisplayScale scale = ScaleFromSettings(nullptr, XResourceManagerString(display));
  XCloseDisplay(display);
  return scale;
}

bool WholeUpscale(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || pixelWidth < 2 * logicalWidth) return false;
  const int factor = pixelWidth / logicalWidth;
  return pixelWidth == factor * logicalWidth && pixelHeight == factor * logicalHeight;
}

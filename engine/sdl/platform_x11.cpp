// The posix platform's display part (see platform.h): SDL's message box and
// web-page opener, and the desktop's scale factor and the display's
// failures on X11 through Xlib.
//
// The scale factor comes from GDK_SCALE when set, otherwise from Xft.dpi in
// the X resources (96 = 1, 192 = 2). On Wayland SDL knows the output's
// scale itself and hands out a window of that many pixels per point (the
// window is made with SDL_WINDOW_ALLOW_HIGHDPI), so the factor there is 1.
//
// Xlib's own handlers print a message and exit(1), on a broken display
// connection and on any X protocol error. A broken connection leaves nothing
// to shut down with (every window call would fail again, and Xlib must not
// return from that handler), so the process ends there, with one line and
// exit code 0. A protocol error, typically the window destroyed by another
// program, leaves the connection usable and asks the loop to end instead.
// A forked copy of the program (SDL's message box) ends quietly with 1.
#include "engine/sdl/platform_x11.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/sdl/log.h"
#include "engine/sdl/renderer_choice.h"

namespace {

constexpr double BASE_DPI = 96.0;

// The process that installed the handlers; any other is a forked copy.
pid_t g_watcher = 0;
bool g_windowErrorLogged = false;

bool InForkedCopy() {
  return getpid() != g_watcher;
}

int OnDisplayLost(Display* display) {
  if (!InForkedCopy())
    LogLine("Lost the connection to the X display %s; ending the program", XDisplayString(display));
  _exit(InForkedCopy() ? 1 : 0);
}

int OnProtocolError(Display* display, XErrorEvent* error) {
  if (InForkedCopy()) return 0;
  platform::RequestEnd();
  if (g_windowErrorLogged) return 0;
  g_windowErrorLogged = true;
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  LogLine("%s (X error %s, request %d.%d); ending the program",
          gone ? "The window is gone" : "The window system refused a request", text,
          error->request_code, error->minor_code);
  return 0;
}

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

platform::DisplayScale ScaleFromSettings(const char* gdkScale, const char* xResources) {
  const double gdk = ParseNumber(gdkScale);
  if (gdk >= 1.0) return {WholeFactor(gdk), std::string("GDK_SCALE ") + gdkScale};
  const std::string dpiText = XftDpi(xResources);
  const double dpi = ParseNumber(dpiText.c_str());
  if (dpi > 0.0) return {WholeFactor(dpi / BASE_DPI), "Xft.dpi " + dpiText};
  return {};
}

namespace platform {

bool ShowMessageBox(const char* text, const char* caption, unsigned flags) {
  Uint32 icon = 0;
  switch (flags & 0xF0) {
    case 0x10:
      icon = SDL_MESSAGEBOX_ERROR;
      break;
    case 0x30:
      icon = SDL_MESSAGEBOX_WARNING;
      break;
    case 0x40:
      icon = SDL_MESSAGEBOX_INFORMATION;
      break;
    default:
      break;
  }
  return SDL_ShowSimpleMessageBox(icon, caption, text, nullptr) == 0;
}

bool OpenWebPage(const std::string& address, int, std::string* why) {
  // xdg-open, which has no show mode.
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  if (why) *why = SDL_GetError();
  return false;
}

void WatchDisplay() {
  if (g_watcher != 0) return;
  g_watcher = getpid();
  XSetIOErrorHandler(OnDisplayLost);
  XSetErrorHandler(OnProtocolError);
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

bool WindowFollowsDesktop() {
  return true;
}

std::string GlRendererName(std::string* why) {
  return ProbeGlWithHiddenWindow(why);
}

}  // namespace platform

// The window (see window.h).
#include "engine/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/pack/image_file.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/hints.h"
#include "engine/sdl/log.h"
#include "engine/sdl/platform.h"

namespace {

// Screen sizes outside this are not a window we can make.
constexpr int MAX_SCREEN_SIDE = 16384;
// Room left for the window frame and title bar when fitting the desktop.
constexpr int FRAME_ALLOWANCE = 64;

// The desktop's usable part (without task bars), empty when unknown.
SDL_Rect UsableDesktop() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
  return usable;
}

void SetHints(const Backend& b) {
  if (!b.controls.videoDriver.empty())
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, b.controls.videoDriver.c_str(),
                            SDL_HINT_OVERRIDE);
  // The platform's handlers end the program on signals, not SDL's.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  SetHintIfUnset(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window surface of the software path goes straight to the display,
  // not through OpenGL.
  SetHintIfUnset(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SetHintIfUnset(SDL_HINT_RENDER_VSYNC, "0");
  SetHintIfUnset(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SetHintIfUnset(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SetHintIfUnset(SDL_HINT_RENDER_SCALE_QUALITY, b.states.textureFilter ? "linear" : "nearest");
}

// Starts SDL's video on a real display. SDL would fall back to its invisible
// offscreen driver when there is none, leaving a program running that nobody
// can see; that driver is used only when asked for by name.
bool StartVideo(Backend& b) {
  const char* fromEnvironment = SDL_getenv("SDL_VIDEODRIVER");
  if (!b.controls.videoDriver.empty() || (fromEnvironment && *fromEnvironment)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    b.error = std::string("Cannot start the video system: ") + SDL_GetError();
    return false;
  }
  std::string reasons;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || !std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") ||
        !std::strcmp(name, "evdev"))
      continue;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (up) return true;
    reasons += std::string(reasons.empty() ? "" : "; ") + name + ": " + SDL_GetError();
  }
  b.error = "There is no display to open the window on (" + reasons + ")";
  return false;
}

// The pointer's position and presence as they are when the window opens.
void TakePointer(Backend& b, bool headless) {
  b.input.Reset();
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  float lx = static_cast<float>(mx), ly = static_cast<float>(my);
  SDL_RenderWindowToLogical(b.renderer.WindowRenderer(), mx, my, &lx, &ly);
  b.input.SetMouse(lx, ly);
  b.input.SetOver(headless || SDL_GetMouseFocus() == b.window);
}

}  // namespace

// SDL before 2.26 cannot tell pixels from points until a renderer exists;
// its points are then taken as pixels, which only costs sharpness.
#if SDL_VERSION_ATLEAST(2, 26, 0)
void WindowSizeInPixels(SDL_Window* window, int* width, int* height) {
  SDL_GetWindowSizeInPixels(window, width, height);
}
#else
void WindowSizeInPixels(SDL_Window* window, int* width, int* height) {
  SDL_GetWindowSize(window, width, height);
}
#endif

void FitWindowToDesktop(int width, int height, int usableWidth, int usableHeight, int* outWidth,
                        int* outHeight) {
  *outWidth = width;
  *outHeight = height;
  if (usableWidth <= 0 || usableHeight <= 0 || width <= 0 || height <= 0) return;
  const int roomW = std::max(1, usableWidth - FRAME_ALLOWANCE / 4);
  const int roomH = std::max(1, usableHeight - FRAME_ALLOWANCE);
  if (width <= roomW && height <= roomH) return;
  const double scale =
      std::min(static_cast<double>(roomW) / width, static_cast<double>(roomH) / height);
  *outWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, roomW);
  *outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, roomH);
}

int LargestFittingFactor(int width, int height, int factor, int usableWidth, int usableHeight) {
  for (; factor > 1; --factor) {
    int w = 0, h = 0;
    FitWindowToDesktop(width * factor, height * factor, usableWidth, usableHeight, &w, &h);
    if (w == width * factor && h == height * factor) return factor;
  }
  return 1;
}

bool WholeUpscale(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || pixelWidth < 2 * logicalWidth) return false;
  const int factor = pixelWidth / logicalWidth;
  return pixelWidth == factor * logicalWidth && pixelHeight == factor * logicalHeight;
}

bool OpenWindow(Backend& b) {
  const EngineStates& s = b.states;
  if (s.width <= 0 || s.height <= 0 || s.width > MAX_SCREEN_SIDE || s.height > MAX_SCREEN_SIDE) {
    b.error = "The screen size " + std::to_string(s.width) + " x " + std::to_string(s.height) +
              " cannot be shown";
    return false;
  }

  SetHints(b);
  // Before the video starts, so that SDL leaves the signals to the platform
  // and its own display error handler passes errors on.
  platform::InstallEndHandlers();
  platform::WatchDisplay();
  if (!StartVideo(b)) return false;
  b.videoUp = true;

  // Without a real display there is no desktop to fit, and no pointer to
  // leave the window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool headless =
      driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  // On a high-density desktop the window opens at the desktop's scale, as
  // every other window there does; Wayland gives the pixels per point itself
  // (SDL_WINDOW_ALLOW_HIGHDPI).
  const bool followsDesktop = platform::WindowFollowsDesktop();
  const platform::DisplayScale scale = headless || !followsDesktop
                                           ? platform::DisplayScale()
                                           : platform::DesktopScale();
  const SDL_Rect usable = headless || !followsDesktop ? SDL_Rect{} : UsableDesktop();
  int factor = scale.factor;
  if (s.windowed && scale.wholeFactorsOnly)
    factor = LargestFittingFactor(s.width, s.height, factor, usable.w, usable.h);
  int w = s.width * factor, h = s.height * factor;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (followsDesktop) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!s.windowed)
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  else if (!headless && followsDesktop)
    FitWindowToDesktop(w, h, usable.w, usable.h, &w, &h);
  b.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              flags);
  if (!b.window) {
    b.error = std::string("Cannot create the window: ") + SDL_GetError();
    CloseWindow(b);
    return false;
  }
  SDL_SetWindowMinimumSize(b.window, std::max(1, s.width / 8), std::max(1, s.height / 8));
  int pixelW = 0, pixelH = 0;
  WindowSizeInPixels(b.window, &pixelW, &pixelH);
  // At a whole factor every drawn pixel becomes a square of window pixels:
  // nearest-neighbour keeps glyph edges sharp where linear would blur them.
  const bool wholeUpscale = WholeUpscale(s.width, s.height, pixelW, pixelH);
  if (scale.factor > 1 || pixelW != w) {
    const std::string smaller =
        factor < scale.factor ? ", " + std::to_string(scale.factor) + " would not fit the screen"
                              : "";
    LogLine("Display scale %d%s%s%s: window %d x %d pixels, %s upscale", factor,
            scale.source.empty() ? "" : " from ", scale.source.c_str(), smaller.c_str(), pixelW,
            pixelH, wholeUpscale ? "nearest-neighbour" : "linear");
  }

  FrameRenderer::Settings settings;
  settings.width = s.width;
  settings.height = s.height;
  settings.linearFiltering = s.textureFilter && !wholeUpscale;
  settings.choice = b.controls.rendererChoice;
  std::string why;
  if (!b.renderer.Create(b.window, settings, &why)) {
    b.error = why;
    CloseWindow(b);
    return false;
  }
  LogLine("Renderer: %s", b.renderer.Description().c_str());

  StartImageDecoder();
  SDL_ShowWindow(b.window);
  SDL_ShowCursor(s.hideMouse ? SDL_DISABLE : SDL_ENABLE);
  SDL_StopTextInput();  // keys only; no input method window
  TakePointer(b, headless);
  return true;
}

void CloseWindow(Backend& b) {
  b.renderer.Destroy();
  if (b.window) SDL_DestroyWindow(b.window);
  b.window = nullptr;
  if (b.videoUp) {
    StopImageDecoder();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  b.videoUp = false;
}

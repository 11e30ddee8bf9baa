// The Windows platform's display part (see platform.h): MessageBoxA, web
// pages opened by the shell, the end of the user's session, and the
// monitor's scale factor.
//
// At a logoff or shutdown Windows asks every window (WM_QUERYENDSESSION)
// and then tells it the session ends (WM_ENDSESSION); once that message is
// answered the process may be ended at any moment. The question asks the
// frame loop to end; the answer cannot wait for the loop, which runs on this
// same thread, so the program shuts down there and then: its normal clean-up
// through exit() with code 0. Both are sent messages, which SDL's message
// hook never sees: a hook on the thread's window procedures does.
//
// The program declares itself per-monitor DPI aware (its manifest), so
// Windows never stretches its window; the window opens at the whole factor
// of the monitor's scale, as on Linux, or at the largest smaller one the
// screen has room for: 150 % on a 1080p screen gives 1200 x 960, sharp.
#include <windows.h>

#include <cmath>
#include <cstdlib>

#include "engine/sdl/log.h"
#include "engine/sdl/platform.h"
#include "engine/sdl/platform_windows.h"
#include "engine/sdl/renderer_choice.h"

namespace {

constexpr double BASE_DPI = 96.0;
constexpr int MAX_DISPLAY_SCALE = 16;

HHOOK g_sessionHook = nullptr;

LRESULT CALLBACK OnWindowMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (message->message == WM_QUERYENDSESSION) {
      platform::RequestEnd();
    } else if (message->message == WM_ENDSESSION && message->wParam) {
      LogLine("The session is ending; ending the program");
      std::exit(0);
    }
  }
  return CallNextHookEx(g_sessionHook, code, wParam, lParam);
}

int WholeFactor(double scale) {
  if (!(scale >= 1.0)) return 1;
  if (scale >= MAX_DISPLAY_SCALE) return MAX_DISPLAY_SCALE;
  return static_cast<int>(std::floor(scale + 0.5));  // 1.5 (144 dpi, 150 %) is 2
}

// The effective DPI of the primary monitor, where the window opens:
// GetDpiForMonitor (Windows 8.1 and later), else the system's.
UINT PrimaryMonitorDpi() {
  using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
    auto call = reinterpret_cast<GetDpiForMonitorCall>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    const bool found = call && call(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y) == S_OK && x;
    FreeLibrary(shcore);
    if (found) return x;
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

}  // namespace

namespace platform {

bool ShowMessageBox(const char* text, const char* caption, unsigned flags) {
  return MessageBoxA(nullptr, text, caption, flags) != 0;
}

bool OpenWebPage(const std::string& address, int showMode, std::string* why) {
  // What the command line "Explorer <address>" does: the shell hands the
  // address, as one argument, to the program registered for its scheme,
  // the default browser. No command interpreter reads it.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring wide = WideFromUtf8(address);
  const INT_PTR result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, showMode));
  if (SUCCEEDED(com)) CoUninitialize();
  if (result > 32) return true;
  if (why) *why = "the shell could not open it (error " + std::to_string(result) + ")";
  return false;
}

void WatchDisplay() {
  if (g_sessionHook) return;
  g_sessionHook = SetWindowsHookExW(WH_CALLWNDPROC, OnWindowMessage, nullptr, GetCurrentThreadId());
  if (!g_sessionHook)
    LogLine("Cannot watch for the end of the session (error %lu)", GetLastError());
}

DisplayScale DesktopScale() {
  const UINT dpi = PrimaryMonitorDpi();
  if (dpi == 0) return {};
  DisplayScale scale;
  scale.factor = WholeFactor(dpi / BASE_DPI);
  scale.source = "monitor DPI " + std::to_string(dpi);
  scale.wholeFactorsOnly = true;
  return scale;
}

bool WindowFollowsDesktop() {
  return true;
}

// Through WGL: "llvmpipe (...)" under Wine without a GPU, the card's name
// on a Windows with its driver.
std::string GlRendererName(std::string* why) {
  return ProbeGlWithHiddenWindow(why);
}

}  // namespace platform

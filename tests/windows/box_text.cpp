// Test helper: describes the message box shown with the given caption, as
// the user sees it: its text, whether it shows an icon, and whether it stays
// above every other window (system-modal). X11 shows the caption, not the
// text, so the Windows tests read the rest here.
//
//   box_text.exe CAPTION      prints "text: ...", "icon: yes|no",
//                             "topmost: yes|no"; exits 1 when no such box
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/windows/helper_args.h"

namespace {

struct Box {
  std::wstring caption;
  HWND window = nullptr;
};

std::wstring Text(HWND window) {
  wchar_t buffer[1024] = L"";
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[256] = L"";
  GetClassNameW(window, buffer, 256);
  return buffer;
}

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
  Box* box = reinterpret_cast<Box*>(data);
  // Message boxes are dialogs (class #32770).
  if (IsWindowVisible(window) && ClassOf(window) == L"#32770" && Text(window) == box->caption) {
    box->window = window;
    return FALSE;
  }
  return TRUE;
}

struct Contents {
  std::wstring text;
  bool icon = false;
};

BOOL CALLBACK ReadControl(HWND control, LPARAM data) {
  Contents* contents = reinterpret_cast<Contents*>(data);
  if (ClassOf(control) != L"Static") return TRUE;
  if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    contents->icon = contents->icon || SendMessageW(control, STM_GETICON, 0, 0) != 0;
  } else if (contents->text.empty()) {
    contents->text = Text(control);
  }
  return TRUE;
}

}  // namespace

int main() {
  const std::vector<std::wstring> args = Arguments();
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: box_text CAPTION\n");
    return 2;
  }
  Box box;
  box.caption = args[0];
  EnumWindows(FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box.window) {
    std::printf("no box captioned \"%s\"\n", Utf8(box.caption).c_str());
    return 1;
  }
  Contents contents;
  EnumChildWindows(box.window, ReadControl, reinterpret_cast<LPARAM>(&contents));
  const bool topmost = (GetWindowLongW(box.window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  std::printf("text: %s\nicon: %s\ntopmost: %s\n", Utf8(contents.text).c_str(),
              contents.icon ? "yes" : "no", topmost ? "yes" : "no");
  return 0;
}

// Test helper: starts a program as Explorer does, with no console and no
// standard handles, under a debugger that collects what it writes to the
// debugger output (OutputDebugString, what DebugView shows). Once a line
// starting with the given text arrives it closes the program's window, as
// its close button does, and waits for the program to end.
//
//   debug_output.exe TEXT PROGRAM   prints the lines received and
//                                   "exit code N"; exits 1 when TEXT never
//                                   came
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/windows/helper_args.h"

namespace {

struct Closing {
  DWORD process;
  bool done;
};

BOOL CALLBACK CloseWindowsOf(HWND window, LPARAM data) {
  Closing* closing = reinterpret_cast<Closing*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == closing->process && IsWindowVisible(window)) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    closing->done = true;
  }
  return TRUE;
}

// The debug string of an event, read from the debugged process.
std::string ReadString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
  std::vector<char> text(info.nDebugStringLength + 1, '\0');
  SIZE_T read = 0;
  if (info.fUnicode || !ReadProcessMemory(process, info.lpDebugStringData, text.data(),
                                          info.nDebugStringLength, &read))
    return "";
  return std::string(text.data());
}

}  // namespace

int main() {
  const std::vector<std::wstring> args = Arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: debug_output TEXT PROGRAM\n");
    return 2;
  }
  const std::string wanted = Utf8(args[0]);
  std::wstring line = L"\"" + args[1] + L"\"";

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // all three null: nothing to write to
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                      DEBUG_ONLY_THIS_PROCESS | DETACHED_PROCESS, nullptr, nullptr, &startup,
                      &started)) {
    std::printf("cannot start: error %lu\n", GetLastError());
    return 3;
  }
  bool seen = false;
  Closing closing{started.dwProcessId, false};
  DWORD code = 0;
  for (;;) {
    // The line may come before the window shows: close it once it does.
    if (seen && !closing.done) EnumWindows(CloseWindowsOf, reinterpret_cast<LPARAM>(&closing));
    DEBUG_EVENT event{};
    if (!WaitForDebugEvent(&event, 100)) {
      if (GetLastError() == ERROR_SEM_TIMEOUT) continue;
      break;
    }
    DWORD answer = DBG_CONTINUE;
    if (event.dwDebugEventCode == OUTPUT_DEBUG_STRING_EVENT) {
      std::string text = ReadString(started.hProcess, event.u.DebugString);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      std::printf("debug: %s\n", text.c_str());
      std::fflush(stdout);
      if (text.rfind(wanted, 0) == 0) seen = true;
    } else if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
               event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
      answer = DBG_EXCEPTION_NOT_HANDLED;  // the program's own to handle
    } else if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile) {
      CloseHandle(event.u.LoadDll.hFile);
    } else if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT &&
               event.u.CreateProcessInfo.hFile) {
      CloseHandle(event.u.CreateProcessInfo.hFile);
    } else if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT &&
               event.dwProcessId == started.dwProcessId) {
      code = event.u.ExitProcess.dwExitCode;
      ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
      break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
  }
  std::printf("exit code %lu\n", code);
  return seen ? 0 : 1;
}

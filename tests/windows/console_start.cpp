// Test helper: a console program that starts another program and waits for
// it, as cmd does for a program started from a batch file. A GUI program
// started this way shares its console: a Ctrl+C there reaches both, and
// this one keeps waiting through it.
//
//   console_start.exe PROGRAM [ARG...]   prints "exit code N" and exits with
//                                        the program's exit code
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
BOOL WINAPI KeepWaiting(DWORD) {
  return TRUE;
}
}  // namespace

int main() {
  // The program's own command line after ours, unchanged.
  std::wstring line = GetCommandLineW();
  size_t at = 0;
  const bool quoted = !line.empty() && line[0] == L'"';
  at = quoted ? line.find(L'"', 1) + 1 : line.find(L' ');
  if (at == std::wstring::npos || at == 0) {
    std::fprintf(stderr, "usage: console_start PROGRAM [ARG...]\n");
    return 2;
  }
  while (at < line.size() && line[at] == L' ') ++at;
  std::wstring child = line.substr(at);
  if (child.empty()) {
    std::fprintf(stderr, "usage: console_start PROGRAM [ARG...]\n");
    return 2;
  }
  SetConsoleCtrlHandler(KeepWaiting, TRUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, child.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &started)) {
    std::printf("cannot start: error %lu\n", GetLastError());
    return 3;
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.hProcess, &code);
  std::printf("exit code %lu\n", code);
  std::fflush(stdout);
  return static_cast<int>(code);
}

// The platform layer on Windows (see platform.h): programs started with
// CreateProcess, ending on a console's Ctrl+C or close, the log on the
// debugger output or a console, the executable's folder, the thread's CPU
// clock, and the frame loop at a 1 ms timer. The display part is
// platform_windows_display.cpp.
//
// A GUI program has no console of its own. Started from one (cmd, a
// terminal), it attaches to it: its log lines then appear there, and Ctrl+C
// there asks it to end. The request only sets a flag: the frame loop sees it
// within a frame and the program shuts down as after a window close. While a
// message box holds the thread nothing sees the flag, so the handler, which
// Windows runs on a thread of its own, ends the process itself if it still
// runs 5 s later, with exit code 0 and one log line. When the console
// is closed Windows ends the process as soon as the handler returns, so the
// handler waits for the shut-down instead.
#include "engine/sdl/platform_windows.h"

#include <windows.h>

#include <atomic>
#include <cstring>

#include "engine/sdl/platform.h"

namespace {

// The normal shut-down takes a few tens of milliseconds; past this the
// thread is held elsewhere (a message box) and the process ends at once.
constexpr DWORD SHUTDOWN_GRACE_MS = 5000;
// Windows ends a process whose console is closed 5 s after asking.
constexpr DWORD CONSOLE_CLOSE_WAIT_MS = 4500;

std::atomic<bool> g_endAsked{false};
bool g_installed = false;

// Where log lines go: a console or a file or pipe the parent gave as
// standard error, else the debugger output.
HANDLE g_logHandle = INVALID_HANDLE_VALUE;

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = n ? Utf8FromWide(text, n) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message;
}

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Looked for again until one is found: a line logged before the program
// attached to its console goes to the debugger output, later ones to the
// console.
HANDLE LogHandle() {
  if (g_logHandle != INVALID_HANDLE_VALUE) return g_logHandle;
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (!Usable(error) && GetConsoleWindow() != nullptr)
    error = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
  if (Usable(error)) g_logHandle = error;
  return g_logHandle;
}

void EndAfterGrace() {
  Sleep(SHUTDOWN_GRACE_MS);
  platform::WriteLogLine(
      "The program did not reach its shut-down within 5 s of the request to end "
      "(a message box may hold it); ending at once");
  ExitProcess(0);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (g_endAsked.exchange(true)) return TRUE;
      // This thread is Windows' own for the event: waiting here holds
      // nobody up.
      EndAfterGrace();
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Returning lets Windows end the process at once: wait for the
      // shut-down to end it first.
      g_endAsked = true;
      Sleep(CONSOLE_CLOSE_WAIT_MS);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Utf8FromWide(const wchar_t* text, size_t length) {
  if (length == 0) return std::string();
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), n, nullptr,
                        nullptr);
  return narrow;
}

std::wstring QuoteWindowsArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
    return argument;
  // The rules the C runtime and CommandLineToArgvW read arguments by:
  // backslashes are literal unless a double quote follows them; then each
  // pair stands for one backslash, and an odd one escapes the quote.
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');  // before the closing quote
  quoted += L'"';
  return quoted;
}

std::wstring WindowsCommandLine(const std::vector<std::string>& args) {
  std::wstring line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += L' ';
    line += QuoteWindowsArgument(WideFromUtf8(args[i]));
  }
  return line;
}

namespace platform {

bool StartProgram(const std::vector<std::string>& args, int showMode, std::string* why) {
  // CreateProcess finds the program by its name (".exe" added) in the
  // executable's folder, the working folder, the system folders and PATH;
  // no command interpreter reads the line.
  std::wstring line = WindowsCommandLine(args);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showMode);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    if (why) *why = SystemMessage(GetLastError());
    return false;
  }
  // Nothing waits for it; an ended program leaves nothing behind once
  // its handles are closed.
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

void InstallEndHandlers() {
  if (g_installed) return;
  g_installed = true;
  // Started from a console: that console's Ctrl+C and its log.
  AttachConsole(ATTACH_PARENT_PROCESS);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool EndRequested() {
  return g_endAsked;
}

void RequestEnd() {
  g_endAsked = true;
}

void MessageWithoutBox(const char* caption, const char* text) {
  const std::string line = std::string(caption ? caption : "") + ": " + (text ? text : "");
  WriteLogLine(line.c_str());
}

void WriteLogLine(const char* line) {
  const std::string text = std::string(line ? line : "") + "\r\n";
  const HANDLE handle = LogHandle();
  if (handle == INVALID_HANDLE_VALUE) {
    OutputDebugStringA(text.c_str());
    return;
  }
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string ExecutableDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // it was cut short
  }
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? "" : Utf8FromWide(path.data(), separator + 1);
}

double ThreadCpuSeconds() {
  FILETIME created, ended, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0.0;
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // 100 ns ticks
}

void DriveFrames(FrameRun& run) {
  // The default timer ticks every 15.6 ms, which would turn a 20 ms frame
  // into 31 ms; 1 ms while the loop runs.
  const bool fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
  RunPassesHere(run);
  if (fineTimer) timeEndPeriod(1);
}

}  // namespace platform

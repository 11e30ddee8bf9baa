// The operating-system calls: the message box (the platform's, or its
// fallback where no box can be shown) and the program starter (the
// platform's web-page opener, or its starter; never a shell). The backend's
// hooks take their place for tools and tests.
#include "gfx/os.h"

#include "engine/sdl/backend.h"
#include "engine/common/command_line.h"
#include "engine/sdl/log.h"
#include "engine/sdl/platform.h"

namespace {
// WinExec's "file not found", the failure the caller may look for.
constexpr unsigned START_FAILED = 2;
constexpr unsigned START_DONE = 33;

// The box took the input: held keys and buttons are the device's again.
void AfterBlockingCall() {
  Backend& b = TheBackend();
  if (b.window) b.input.ResyncWithDevice();
}
}  // namespace

int OS_MessageBox(const char* text, const char* caption, unsigned flags) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "";
  if (Controls().messageBox) {
    const int result = Controls().messageBox(t, c, flags);
    AfterBlockingCall();
    return result;
  }
  if (platform::ShowMessageBox(t, c, flags)) {
    AfterBlockingCall();
    return 1;
  }
  // No display to show it on: say it where it can still be read.
  platform::MessageWithoutBox(c, t);
  return 0;
}

unsigned OS_StartProgram(const char* commandLine, int showMode) {
  const backend::StartRequest request = StartRequestFor(commandLine, showMode);
  if (Controls().programStarter) return Controls().programStarter(request);

  if (request.fields.empty()) return START_FAILED;
  if (request.webPage) {
    const std::string& address = request.fields[1];
    if (!IsWebAddress(address)) {
      LogLine("Not opening \"%s\": not a web address", address.c_str());
      return START_FAILED;
    }
    std::string why;
    if (!platform::OpenWebPage(address, showMode, &why)) {
      LogLine("Cannot open %s: %s", address.c_str(), why.c_str());
      return START_FAILED;
    }
    return START_DONE;
  }
  std::string why = "no program named";
  if (request.fields[0].empty() || !platform::StartProgram(request.fields, showMode, &why)) {
    LogLine("Cannot start %s: %s", request.fields[0].c_str(), why.c_str());
    return START_FAILED;
  }
  return START_DONE;
}

// The operating-system calls with no desktop: a message box cannot be
// shown and no program is started, unless a tool's hook takes them.
#include "gfx/os.h"

#include <cstdio>

#include "engine/common/command_line.h"
#include "engine/headless/headless.h"
#include "engine/sdl/log.h"

namespace {
// WinExec's "file not found", the failure the caller may look for.
constexpr unsigned START_FAILED = 2;
}  // namespace

int OS_MessageBox(const char* text, const char* caption, unsigned flags) {
  Headless& h = TheHeadless();
  const char* t = text ? text : "";
  const char* c = caption ? caption : "";
  if (Controls().messageBox) {
    const int result = Controls().messageBox(t, c, flags);
    // The box had the input; no device holds anything here.
    h.input.SetHeld({});
    return result;
  }
  // No box to show it in: say it where it can still be read.
  std::fprintf(stderr, "%s: %s\n", c, t);
  return 0;
}

unsigned OS_StartProgram(const char* commandLine, int showMode) {
  const backend::StartRequest request = StartRequestFor(commandLine, showMode);
  if (Controls().programStarter) return Controls().programStarter(request);
  LogLine("Not starting \"%s\": the headless backend starts no programs",
          request.commandLine.c_str());
  return START_FAILED;
}

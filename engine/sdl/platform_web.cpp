// The browser platform (see platform.h), for the Emscripten build: one
// thread that must give the page back between frames.
//
// The frame loop stays a loop: System_Start returns when the run is over,
// as on the desktops. Between passes the loop waits for the browser's next
// animation frame through ASYNCIFY, which unwinds the wasm stack into the
// browser and resumes it there; only the functions on the way from main to
// this wait are rewritten for it (ASYNCIFY_IGNORE_INDIRECT), so the frame's
// own code runs at full speed. Waiting for animation frames, not timers,
// lets the browser hold the program back while it has not shown the last
// frame (a slow GPU, a hidden tab) instead of queueing frames it cannot
// draw.
#include <emscripten.h>

#include <cstdio>

#include "engine/sdl/platform.h"

namespace platform {
namespace {
bool g_endRequested = false;

// A frame that comes this close to its time is run at the animation frame
// that precedes it: at 50 frames per second on a 60 Hz display a frame's
// due time often falls a fraction of a millisecond after an animation
// frame, and waiting a whole display frame more would drop to 30.
constexpr double EARLY_MS = 4.0;

EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});

// The page's count of frames and of the program's own time for them.
EM_JS(void, ReportFrame, (double ms), {
  if (Module["onFrame"]) Module["onFrame"](ms);
});
}  // namespace

bool StartProgram(const std::vector<std::string>&, int, std::string* why) {
  *why = "a page in the browser cannot start programs";
  return false;
}

// The browser ends the program by closing the page; there is nothing to
// catch.
void InstallEndHandlers() {}
bool EndRequested() {
  return g_endRequested;
}
void RequestEnd() {
  g_endRequested = true;
}

void MessageWithoutBox(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

// Standard error reaches the page, which shows it in the browser's console.
void WriteLogLine(const char* line) {
  std::fprintf(stderr, "%s\n", line);
}

// The page writes the resource pack into the root of the program's
// in-memory file system.
std::string ExecutableDirectory() {
  return "/";
}

// The browser has no clock of a thread's CPU time; the program's one
// thread is the page's, so wall time stands in for it.
double ThreadCpuSeconds() {
  return emscripten_get_now() / 1000.0;
}

void DriveFrames(FrameRun& run) {
  for (;;) {
    const double start = emscripten_get_now();
    const bool more = run.Pass();
    ReportFrame(emscripten_get_now() - start);
    if (!more) return;
    // At least one animation frame between passes: the page draws, takes
    // input and stays responsive.
    do {
      WaitForAnimationFrame();
    } while (std::chrono::steady_clock::now() +
                 std::chrono::duration<double, std::milli>(EARLY_MS) < run.NextPassAt());
  }
}

}  // namespace platform

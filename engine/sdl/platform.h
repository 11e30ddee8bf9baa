// What differs between the platforms the program runs on, behind this one
// header: starting programs, ending when the system asks, the message box
// and where its text goes without one, the display's scale and failures,
// where the log goes, the executable's folder, the thread's CPU clock,
// opening a web page and the frame loop's driver. The window, input and
// drawing are SDL's on every platform.
//
// CMake builds the files of one platform, QP_PLATFORM (posix on Linux):
//
//   platform_<name>.cpp   everything below but the display part, on the
//                         system's own calls and without SDL (library
//                         quenpath_platform, which the benchmarks link too);
//   its display part      ShowMessageBox, OpenWebPage, WatchDisplay,
//                         DesktopScale, WindowFollowsDesktop and
//                         GlRendererName, which may use SDL and the
//                         display's libraries (built into quenpath_sdl).
//                         posix keeps it in platform_x11.cpp.
//
// A platform defines every function declared here; where it has no such
// thing (the browser starts no programs and gets no signals) the result
// says so.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// ---- Processes --------------------------------------------------------------

// Starts args[0] (looked up the way the platform finds programs) with the
// other fields as its arguments, exactly as given: never through a shell or
// any other reader of one command string. `showMode` is the program
// starter's show mode, for platforms whose windows have one. False with
// *why set when nothing started. Started programs that end are cleaned up
// by the platform (no zombie stays), with no call needed from the loop.
// Needs a non-empty args[0].
bool StartProgram(const std::vector<std::string>& args, int showMode, std::string* why);

// ---- Ending from outside ------------------------------------------------------

// Installs, once per process, the handlers through which the system asks
// the program to end (signals; a console's Ctrl+C or a logoff), so that the
// program ends through its normal shut-down. Called before SDL starts its
// video; later calls do nothing.
void InstallEndHandlers();
// True once the system or the display asked the program to end; the frame
// loop then ends as after a window close. It stays true.
bool EndRequested();
// For the display part: asks the frame loop to end (the window is gone).
void RequestEnd();

// ---- The display (the platform's display part) --------------------------------

// Shows a modal message box with no owner window and waits until it is
// closed. `flags` are the program's box flags (gfx/os.h: the icon, system
// modal). False when no box could be shown.
bool ShowMessageBox(const char* text, const char* caption, unsigned flags);

// Opens a web address with the desktop's web-page opener (the default
// browser), its window shown with `showMode` where the platform's windows
// have show modes. False with *why set when nothing opened.
bool OpenWebPage(const std::string& address, int showMode, std::string* why);

// Catches the display's own failures: the window destroyed from outside
// ends the loop through RequestEnd, a lost display connection ends the
// process with one log line. Called before SDL starts its video.
void WatchDisplay();

struct DisplayScale {
  int factor = 1;      // whole, at least 1
  std::string source;  // what it came from, for the log ("Xft.dpi 192")
  // Where the window at this factor would not fit the screen: true takes
  // the largest smaller whole factor that fits, which stays sharp; false
  // shrinks the window to fit, which blurs it. Windows' 150 % is common on
  // screens too small for twice the drawing area.
  bool wholeFactorsOnly = false;
};
// The desktop's scale factor for a window about to open on SDL's current
// video driver, so that it opens at the size the desktop draws everything
// else at. 1 where the desktop scales windows itself.
DisplayScale DesktopScale();

// True where the window follows the desktop: it opens fitted to the
// desktop at its scale, and may be resized. False in the browser, whose page
// scales the canvas: there the window opens at exactly the drawing area's
// size and keeps it.
bool WindowFollowsDesktop();

// The name of the display's OpenGL renderer ("llvmpipe (LLVM 15.0.6, 256
// bits)", "ANGLE (..., SwiftShader Device ...)"), found without touching the
// program's window; empty with *why set when there is no OpenGL. The
// desktops probe with a small hidden window of their own
// (ProbeGlWithHiddenWindow, renderer_choice.h).
std::string GlRendererName(std::string* why);

// ---- Messages and the log -----------------------------------------------------

// Where no message box can be shown: puts the box's text where it can still
// be read (standard error on posix).
void MessageWithoutBox(const char* caption, const char* text);
// Writes one log line (it holds no line break) where the platform's
// diagnostics go.
void WriteLogLine(const char* line);

// ---- Files --------------------------------------------------------------------

// The folder of the running executable, ending in its separator; empty when
// it cannot be found.
std::string ExecutableDirectory();

// ---- Clocks and the frame loop ----------------------------------------------

// CPU time of the calling thread, in seconds from an arbitrary start.
double ThreadCpuSeconds();

// One run of the frame loop, as the platform's driver sees it.
class FrameRun {
 public:
  virtual ~FrameRun() = default;
  // Runs one pass of the loop (usually one frame); false once the run is
  // over.
  virtual bool Pass() = 0;
  // The earliest time for the next pass (the frame rate's pacing).
  virtual std::chrono::steady_clock::time_point NextPassAt() const = 0;
};

// Drives the run until it is over. Desktops do it in the calling thread
// (RunPassesHere). The browser, whose main thread must not block, may
// instead hand the passes to its own timer and return at once; System_Start
// then returns before the run is over.
void DriveFrames(FrameRun& run);

// The desktops' driver: passes one after another in this thread, sleeping
// until each is due.
inline void RunPassesHere(FrameRun& run) {
  while (run.Pass()) std::this_thread::sleep_until(run.NextPassAt());
}

}  // namespace platform

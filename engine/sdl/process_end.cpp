// Ending the program on outside events, on POSIX signals and Xlib.
//
// A signal to end only sets a flag: the frame loop sees it within a frame
// and the program shuts down as after a window close. Nothing sees the flag
// while a message box holds the thread (it runs its own loop, in a forked
// process that SDL waits for), so the signal also arms a timer: a process
// still running half a second later ends at once, with exit code 0 and one
// line on standard error, and takes the box with it. Signals the parent
// process set to be ignored (nohup, a background job) stay ignored.
//
// Xlib's own handlers print a message and exit(1), on a broken display
// connection and on any X protocol error. A broken connection leaves nothing
// to shut down with (every window call would fail again, and Xlib must not
// return from that handler), so the process ends there, with one line and
// exit code 0. A protocol error, typically the window destroyed by another
// program, leaves the connection usable and asks the loop to end instead.
// Xlib writes to the display with writev(), which raises SIGPIPE when the
// server has just gone; that signal is ignored so that the write fails and
// the lost connection is reported as above instead of killing the process.
#include "engine/sdl/process_end.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <unistd.h>

#include "engine/sdl/log.h"

namespace {

constexpr int END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
// The normal shut-down takes a few tens of milliseconds; past this the
// thread is held elsewhere and the process ends at once.
constexpr suseconds_t SHUTDOWN_GRACE_US = 500000;
constexpr char GRACE_OVER_LINE[] =
    "The program did not reach its shut-down within 0.5 s of the signal to end "
    "(a message box may hold it); ending at once\n";

volatile sig_atomic_t g_endSignal = 0;
volatile sig_atomic_t g_windowError = 0;
bool g_installed = false;
bool g_pipeIgnored = false;  // by us: programs started from a fork get it back
bool g_windowErrorLogged = false;

// In a child forked by a library (SDL's message box): the pid of the process
// that forked, and whether this process is such a child.
pid_t g_forker = 0;
bool g_forkedChild = false;

void OnEndSignal(int sig) {
  if (g_endSignal != 0) return;
  g_endSignal = sig;
  itimerval grace{};
  grace.it_value.tv_usec = SHUTDOWN_GRACE_US;
  setitimer(ITIMER_REAL, &grace, nullptr);
}

void OnGraceOver(int) {
  // write() and _exit() are safe in a signal handler; stdio is not.
  (void)!write(STDERR_FILENO, GRACE_OVER_LINE, sizeof GRACE_OVER_LINE - 1);
  _exit(0);
}

void BeforeFork() {
  g_forker = getpid();
}

// A forked copy of the program has no shut-down of its own: signals end it
// at once, and it ends with the program (a message box left on the screen
// by an ended program would answer to nobody).
void InForkedChild() {
  g_forkedChild = true;
  for (int sig : END_SIGNALS) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler == OnEndSignal) signal(sig, SIG_DFL);
  }
  signal(SIGALRM, SIG_DFL);
  if (g_pipeIgnored) signal(SIGPIPE, SIG_DFL);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != g_forker) _exit(1);  // the program ended before prctl
}

int OnDisplayLost(Display* display) {
  if (!g_forkedChild)
    LogLine("Lost the connection to the X display %s; ending the program", XDisplayString(display));
  _exit(g_forkedChild ? 1 : 0);
}

int OnProtocolError(Display* display, XErrorEvent* error) {
  g_windowError = 1;
  if (g_forkedChild || g_windowErrorLogged) return 0;
  g_windowErrorLogged = true;
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  LogLine("%s (X error %s, request %d.%d); ending the program",
          gone ? "The window is gone" : "The window system refused a request", text,
          error->request_code, error->minor_code);
  return 0;
}

}  // namespace

void InstallProcessEndHandlers() {
  if (g_installed) return;
  g_installed = true;

  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int sig : END_SIGNALS) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnEndSignal;
  for (int sig : END_SIGNALS) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler != SIG_IGN) sigaction(sig, &action, nullptr);
  }
  action.sa_handler = OnGraceOver;
  sigaction(SIGALRM, &action, nullptr);
  struct sigaction pipeAction {};
  sigaction(SIGPIPE, nullptr, &pipeAction);
  if (pipeAction.sa_handler == SIG_DFL) {
    signal(SIGPIPE, SIG_IGN);
    g_pipeIgnored = true;
  }
  pthread_atfork(BeforeFork, nullptr, InForkedChild);

  XSetIOErrorHandler(OnDisplayLost);
  XSetErrorHandler(OnProtocolError);
}

bool ProcessEndRequested() {
  return g_endSignal != 0 || g_windowError != 0;
}

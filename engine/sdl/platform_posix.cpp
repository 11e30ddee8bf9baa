// The platform layer on POSIX systems (see platform.h): programs started
// with posix_spawnp, ending on signals, standard error for the log and for
// messages no box can show, the executable's folder from /proc, and the
// thread's CPU clock. The display part is platform_x11.cpp.
//
// A signal to end only sets a flag: the frame loop sees it within a frame
// and the program shuts down as after a window close. Nothing sees the flag
// while a message box holds the thread (it runs its own loop, in a forked
// process that SDL waits for), so the signal also arms a timer: a process
// still running half a second later ends at once, with exit code 0 and one
// line on standard error, and takes the box with it. Signals the parent
// process set to be ignored (nohup, a background job) stay ignored.
//
// Xlib writes to the display with writev(), which raises SIGPIPE when the
// server has just gone; that signal is ignored so that the write fails and
// the lost connection is reported (platform_x11.cpp) instead of killing
// the process.
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/sdl/platform.h"

extern char** environ;

namespace {

constexpr int END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
// The normal shut-down takes a few tens of milliseconds; past this the
// thread is held elsewhere and the process ends at once.
constexpr suseconds_t SHUTDOWN_GRACE_US = 500000;
constexpr char GRACE_OVER_LINE[] =
    "The program did not reach its shut-down within 0.5 s of the signal to end "
    "(a message box may hold it); ending at once\n";

volatile sig_atomic_t g_endSignal = 0;
volatile sig_atomic_t g_endAsked = 0;
bool g_installed = false;
bool g_pipeIgnored = false;  // by us: programs started from a fork get it back

// The pid of the process that forked (a library's fork: SDL's message box).
pid_t g_forker = 0;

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

// Collects the started program's exit status when it ends, so that it does
// not linger as a zombie. The waiting thread takes no signals: they are
// the main thread's.
void ReapWhenEnded(pid_t pid) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the ended program stays a zombie until we end,
    // which harms nothing else.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

namespace platform {

bool StartProgram(const std::vector<std::string>& args, int, std::string* why) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so a Ctrl+C meant for us does not reach it, and
  // default signal handling whatever ours is.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    if (why) *why = std::strerror(rc);
    return false;
  }
  ReapWhenEnded(pid);
  return true;
}

void InstallEndHandlers() {
  if (g_installed) return;
  g_installed = true;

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
}

bool EndRequested() {
  return g_endSignal != 0 || g_endAsked != 0;
}

void RequestEnd() {
  g_endAsked = 1;
}

void MessageWithoutBox(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

void WriteLogLine(const char* line) {
  std::fprintf(stderr, "%s\n", line);
}

std::string ExecutableDirectory() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return "";
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      break;
    }
    path.resize(path.size() * 2);  // it may have been cut short
  }
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void DriveFrames(FrameRun& run) {
  RunPassesHere(run);
}

}  // namespace platform

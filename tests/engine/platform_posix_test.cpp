// The posix platform: started programs are reaped by the platform itself
// once they end.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/sdl/platform.h"
#include "engine_fixture.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The pids of this process's children that have ended and not been
// reaped (state Z in /proc).
std::vector<int> ZombieChildren() {
  std::vector<int> zombies;
  DIR* proc = opendir("/proc");
  if (!proc) return zombies;
  while (dirent* entry = readdir(proc)) {
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream in("/proc/" + std::string(entry->d_name) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // "pid (name) state ppid ...": the name may hold anything, so read
    // after its last parenthesis.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == getpid() && state == 'Z') zombies.push_back(pid);
  }
  closedir(proc);
  return zombies;
}

TEST(PosixPlatform, AStartedProgramThatEndedIsReapedWithoutTheLoop) {
  TempDir dir;
  const std::string out = dir.File("argv.txt");
  setenv("ARGV_RECORDER_OUT", out.c_str(), 1);
  std::string why;
  ASSERT_TRUE(platform::StartProgram({ARGV_RECORDER, "one"}, 5, &why)) << why;
  unsetenv("ARGV_RECORDER_OUT");
  // It has run once its record is there; then it ends, and nothing but the
  // platform is left to collect it.
  const auto until = steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(out) && steady_clock::now() < until)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(out)) << "the program did not run";
  std::vector<int> zombies = ZombieChildren();
  while (!zombies.empty() && steady_clock::now() < until) {
    std::this_thread::sleep_for(milliseconds(10));
    zombies = ZombieChildren();
  }
  EXPECT_TRUE(zombies.empty()) << "an ended program lingers as a zombie, pid " << zombies[0];
}

}  // namespace

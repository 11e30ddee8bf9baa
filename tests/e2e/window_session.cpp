// The real program in a real window, for the desktop tests under Xvfb
// (scripts/e2e-desktop.sh): RunProgram on SDL's own choice of video driver,
// with the real message boxes, paced by the real clock, driven by real input
// events. Two things a user never sees are added:
//
//   --houses N   first places N houses on a grid through the program's own
//                input path (injected presses at a fast manual clock), so a
//                test reaches the house limit in a second instead of 70;
//                then prints "ready" and hands over to the real clock.
//   --dump FILE  rewrites FILE with the program's state (the scripted
//                runner's JSON) whenever the number of houses or candidates
//                or the highest generation changes; the file is replaced
//                whole, so a reader never sees half of it.
//
// It prints "frame N" every 10 frames, so a test can see the loop run or
// stand still (behind a message box). Web links are not opened.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/config.h"
#include "scenarios/program_driver.h"
#include "tools/script/state_dump.h"

namespace {

constexpr int GRID_COLUMNS = 14;  // 60 px apart, well over the 32 px spacing
constexpr float GRID_STEP = 60.0f;
constexpr float GRID_ORIGIN = 40.0f;
constexpr int MAX_HOUSES = GRID_COLUMNS * 15;
// Long enough for the hold-off (0.35 s) to pass in every frame.
constexpr float PLACING_DELTA = 1.0f;

struct Summary {
  int houses = -1, candidates = -1, generation = -1;
  bool operator==(const Summary&) const = default;
};

Summary Summarise() {
  Summary s;
  s.houses = ProgramDriver::HouseCount();
  s.candidates = ProgramDriver::CandidateCount();
  s.generation = 0;
  for (int i = 0; i < s.candidates; ++i) {
    const TARN_OBJECT* object = MainScene->GetResult(i);
    const auto* entry = object ? static_cast<const QPATHDATA*>(object->owner) : nullptr;
    if (entry && entry->generation > s.generation) s.generation = entry->generation;
  }
  return s;
}

void WriteDump(const std::string& path, const RunRecord& record) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << DescribeProgram(record).dump(1) << "\n";
    if (!out) {
      std::fprintf(stderr, "window_session: cannot write %s\n", temporary.c_str());
      return;
    }
  }
  std::rename(temporary.c_str(), path.c_str());
}

std::vector<std::pair<float, float>> Grid(int houses) {
  std::vector<std::pair<float, float>> grid;
  for (int i = 0; i < houses; ++i)
    grid.emplace_back(GRID_ORIGIN + GRID_STEP * static_cast<float>(i % GRID_COLUMNS),
                      GRID_ORIGIN + GRID_STEP * static_cast<float>(i / GRID_COLUMNS));
  return grid;
}

// Houses first, then the real clock and the user's input until the program
// ends.
class Session : public ProgramDriver::Play {
 public:
  Session(int houses, std::string dumpPath)
      : houses_(houses), dumpPath_(std::move(dumpPath)), placer_(Grid(houses)) {}

  int Next(ProgramDriver&) override {
    if (!placing_) return ProgramDriver::UNTIL_THE_END;
    // Each frame takes one house; a few frames more for the first ones.
    if (placer_.Next(houses_, 2 * houses_ + 20)) return 1;
    if (!placer_.Error().empty()) {
      std::fprintf(stderr, "window_session: %s\n", placer_.Error().c_str());
      failed = true;
      return 0;
    }
    backend::UseManualClock(0.0f);
    placing_ = false;
    std::printf("ready %d houses\n", ProgramDriver::HouseCount());
    std::fflush(stdout);
    return ProgramDriver::UNTIL_THE_END;
  }

  void AfterFrame(ProgramDriver& driver) override {
    if (driver.Frame() % 10 == 0) {
      std::printf("frame %lld\n", driver.Frame());
      std::fflush(stdout);
    }
    if (dumpPath_.empty()) return;
    const Summary now = Summarise();
    if (now == shown_) return;
    shown_ = now;
    WriteDump(dumpPath_, driver.Record());
  }

  bool failed = false;

 private:
  int houses_;
  std::string dumpPath_;
  HousePlacer placer_;
  bool placing_ = true;
  Summary shown_;
};

}  // namespace

int main(int argc, char** argv) {
  int houses = 0;
  std::string dumpPath;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--houses") && i + 1 < argc) {
      houses = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--dump") && i + 1 < argc) {
      dumpPath = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--houses N] [--dump FILE]\n", argv[0]);
      return 2;
    }
  }
  if (houses < 0 || houses > MAX_HOUSES) {
    std::fprintf(stderr, "window_session: --houses takes 0 to %d\n", MAX_HOUSES);
    return 2;
  }

  ProgramDriver::Setup setup;
  setup.resourceDirectory = QP_PACK_DIR;
  setup.frameSeconds = houses > 0 ? PLACING_DELTA : 0.0f;
  setup.dismissMessageBoxes = false;
  Session session(houses, dumpPath);
  ProgramDriver(setup).Run(session);
  return session.failed ? 1 : 0;
}

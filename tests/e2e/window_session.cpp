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

#include "app/config.h"
#include "app/program.h"
#include "engine/common/backend_control.h"
#include "tools/script/state_dump.h"

namespace {

constexpr int GRID_COLUMNS = 14;  // 60 px apart, well over the 32 px spacing
constexpr float GRID_STEP = 60.0f;
constexpr float GRID_ORIGIN = 40.0f;
constexpr int MAX_HOUSES = GRID_COLUMNS * 15;
// Long enough for the hold-off (0.35 s) to pass in every frame.
constexpr float PLACING_DELTA = 1.0f;
constexpr unsigned START_REFUSED = 2;

struct Summary {
  int houses = -1, candidates = -1, generation = -1;
  bool operator==(const Summary&) const = default;
};

int Count(const char* name) {
  return MainScene ? MainScene->CollectObjects(name, false, nullptr) : 0;
}

Summary Summarise() {
  Summary s;
  s.houses = Count("qbuilding");
  s.candidates = Count("qpath");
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

  backend::ResetControls();
  backend::SetResourceDirectory(QP_PACK_DIR);
  backend::SetProgramStarterHook([](const backend::StartRequest&) { return START_REFUSED; });

  bool placing = true;  // until the houses are there and "ready" is said
  bool pressed = false;
  int placingFrames = 0;
  bool failed = false;
  if (houses > 0) backend::UseManualClock(PLACING_DELTA);
  backend::SetBeforeFrameHook([&](int) {
    if (!placing) return true;
    const int placed = Count("qbuilding");
    if (placed < houses) {
      // Each frame takes one house; a few frames more for the first ones.
      if (++placingFrames > 2 * houses + 20) {
        std::fprintf(stderr, "window_session: only %d of %d houses were placed\n", placed, houses);
        failed = true;
        return false;
      }
      const int column = placed % GRID_COLUMNS, row = placed / GRID_COLUMNS;
      backend::InjectMouseMove(GRID_ORIGIN + GRID_STEP * static_cast<float>(column),
                               GRID_ORIGIN + GRID_STEP * static_cast<float>(row));
      if (!pressed) backend::InjectKey(KEY_LBUTTON, true);
      pressed = true;
      return true;
    }
    if (pressed) backend::InjectKey(KEY_LBUTTON, false);
    backend::UseManualClock(0.0f);
    placing = false;
    std::printf("ready %d houses\n", placed);
    std::fflush(stdout);
    return true;
  });
  RunRecord record;
  Summary shown;
  backend::SetAfterFrameHook([&](int frame) {
    record.frames = frame + 1;
    if (frame % 10 == 0) {
      std::printf("frame %d\n", frame);
      std::fflush(stdout);
    }
    if (dumpPath.empty()) return;
    const Summary now = Summarise();
    if (now == shown) return;
    shown = now;
    WriteDump(dumpPath, record);
  });

  RunProgram();
  backend::ResetControls();
  return failed ? 1 : 0;
}

// Frame benchmarks on the headless backend (drawing counted, not drawn): the
// whole frame at full load, the tour drawing alone, and the house added on
// a left click at 199 houses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/frame.h"
#include "bench/frame_samples.h"
#include "bench/solver_run.h"
#include "engine/headless/drawing_counts.h"
#include "scenarios/full_load.h"
#include "solver/world.h"

namespace {

constexpr uint32_t SEED = 7;
constexpr int FULL_HOUSES = MAX_BUILDINGS;
// 3000 frames at 50 fps is one minute of F held: about 500 evolution steps,
// so the 99th percentile rests on some 30 of the slowest frames.
constexpr int FULL_LOAD_FRAMES = 3000;

// One frame (FrameUpdate + FrameRender, through the backend's frame loop) at
// 200 houses and 45 candidates with F held (Evolve every sixth frame or
// so), each frame timed on its own.
class FrameRun : public FullLoadPlay {
 public:
  explicit FrameRun(benchmark::State& state) : FullLoadPlay(Settings()), state_(state) {
    frames.Reserve(static_cast<size_t>(state.max_iterations));
  }

  TimedSeries frames, evolveFrames;
  long long lines = 0;
  int houses = 0;
  int smallest = FULL_POPULATION, largest = 0;

 private:
  void Loaded() override { houses = ProgramDriver::HouseCount(); }
  bool MeasuredFrame() override {
    if (!state_.KeepRunning()) return false;
    idsBefore_ = World.pathCount;
    headless::ResetDrawingCounts();
    watch_.Start();
    return true;
  }
  void AfterMeasuredFrame() override {
    state_.SetIterationTime(watch_.Stop());
    frames.Add(watch_);
    // Evolve is the only thing that hands out new candidate ids here.
    if (World.pathCount != idsBefore_) evolveFrames.Add(watch_);
    lines += headless::Drawing().lines;
    const int candidates = ProgramDriver::CandidateCount();
    smallest = std::min(smallest, candidates);
    largest = std::max(largest, candidates);
  }

  benchmark::State& state_;
  Stopwatch watch_;
  int idsBefore_ = 0;
};

void BM_FrameFullLoad(benchmark::State& state) {
  FrameRun run(state);
  ProgramDriver::Setup setup;
  setup.resourceDirectory = QP_PACK_DIR;
  setup.seed = SEED;
  ProgramDriver driver(setup);
  driver.Run(run);
  std::string error = run.Error();
  if (error.empty() && !driver.Record().boxes.empty())
    error = "the program showed a message box: " + driver.Record().boxes.front().text;
  if (error.empty() && !run.Finished()) error = "the frame loop ended early";
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  run.frames.Report(state);
  run.evolveFrames.Report(state, "evolve_");
  const double n = static_cast<double>(run.frames.Count());
  state.counters["evolve_share"] = static_cast<double>(run.evolveFrames.Count()) / n;
  state.counters["lines_per_frame"] = static_cast<double>(run.lines) / n;
  state.counters["houses"] = run.houses;
  state.counters["candidates_min"] = run.smallest;
  state.counters["candidates_max"] = run.largest;
}
BENCHMARK(BM_FrameFullLoad)
    ->Iterations(FULL_LOAD_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The solver's scenario at n houses with a grown population; the labels made
// as the frame's EditBuildings makes them (nothing held).
bool StartSolver(SolverScenario& scenario, int houses, int candidates, std::string* error) {
  if (!StartSolverRun(scenario, houses, candidates, SEED, error)) return false;
  EditBuildings(&World, REST_X, REST_Y);
  return true;
}

// The tour drawing at 200 houses x 45 candidates: 9,000 lines drawn and
// measured, the shortest marked.
void BM_DrawTours(benchmark::State& state) {
  SolverScenario scenario;
  std::string error;
  if (!StartSolver(scenario, FULL_HOUSES, FULL_POPULATION, &error)) {
    StopSolverRun(scenario);
    state.SkipWithError(error.c_str());
    return;
  }
  headless::ResetDrawingCounts();
  for (auto _ : state) DrawTours();
  state.counters["lines_per_call"] = static_cast<double>(headless::Drawing().lines) /
                                     static_cast<double>(state.iterations());
  StopSolverRun(scenario);
}
BENCHMARK(BM_DrawTours)->Unit(benchmark::kMicrosecond);

// A free spot for one more house: on the map, clear of the links, more than
// the spacing away from every house.
bool FreeSpot(const SolverScenario& scenario, float* x, float* y) {
  const std::vector<QPATHDATA*> houses = scenario.Houses();
  for (float sy = 40; sy < 900; sy += 7)
    for (float sx = 40; sx < 920; sx += 7) {
      bool clear = true;
      for (const QPATHDATA* house : houses) {
        const float dx = house->object->x - sx, dy = house->object->y - sy;
        if (std::sqrt(dx * dx + dy * dy) <= BUILDING_SPACING + 2) {
          clear = false;
          break;
        }
      }
      if (clear) {
        *x = sx;
        *y = sy;
        return true;
      }
    }
  return false;
}

// EditBuildings at the spot as the frame callback, so that it sees the
// buttons the backend collected for the frame; only the calls asked for are
// timed.
struct EditAtSpot {
  static bool Frame() {
    if (watch) watch->Start();
    EditBuildings(&World, x, y);
    if (watch) watch->Stop();
    return false;
  }
  // One frame with only `button` held, the hold-off run out.
  static void Click(int button, Stopwatch* timed) {
    FrameClock = NextInputTime + 1;
    backend::InjectKey(button == KEY_LBUTTON ? KEY_RBUTTON : KEY_LBUTTON, false);
    backend::InjectKey(button, true);
    watch = timed;
    backend::RunFrames(1);
    watch = nullptr;
  }
  static inline float x = 0, y = 0;
  static inline Stopwatch* watch = nullptr;
};

// What EditBuildings does on the left click that adds the 200th house:
// AddBuilding, ResetPaths over 200 houses for the 45 candidates, and the 45
// labels made afresh. Between iterations (not timed) a right click there
// takes the house away again.
void BM_AddHouse(benchmark::State& state) {
  SolverScenario scenario;
  std::string error;
  if (!StartSolver(scenario, FULL_HOUSES - 1, FULL_POPULATION, &error)) {
    StopSolverRun(scenario);
    state.SkipWithError(error.c_str());
    return;
  }
  if (!FreeSpot(scenario, &EditAtSpot::x, &EditAtSpot::y)) {
    StopSolverRun(scenario);
    state.SkipWithError("no free spot for the 200th house");
    return;
  }
  Engine->System_SetState(STATE_FRAME_FUNC, &EditAtSpot::Frame);
  bool wrong = false;
  Stopwatch watch;
  TimedSeries adds;
  for (auto _ : state) {
    EditAtSpot::Click(KEY_LBUTTON, &watch);
    state.SetIterationTime(watch.Wall());
    adds.Add(watch);
    wrong = wrong || scenario.HouseCount() != FULL_HOUSES ||
            CandidatePanel.FindItem(std::to_string(FULL_POPULATION - 1)) == nullptr;
    EditAtSpot::Click(KEY_RBUTTON, nullptr);
    wrong = wrong || scenario.HouseCount() != FULL_HOUSES - 1;
  }
  adds.Report(state);
  state.counters["candidates"] = scenario.CandidateCount();
  StopSolverRun(scenario);
  if (wrong) state.SkipWithError("the click did not add and the right click did not remove");
}
BENCHMARK(BM_AddHouse)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

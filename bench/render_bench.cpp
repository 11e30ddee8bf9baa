// The full-load frame on the real SDL backend: the program itself
// (RunProgram, with its pack, assets and callbacks) driven by injected input
// as a user would: 200 houses placed with the left button, then F held.
// Each FrameRender is timed, drawing, upload and present included, on the
// steady clock and on the CPU clock of the program's thread; that CPU time
// is also split into the part spent inside the GPU driver (cpu_driver_*)
// and the rest (cpu_own_*: the program, the backend and SDL).
//
// Two drawing paths:
// - BM_RenderFullLoadSoftware: the CPU frame buffer on the offscreen video
//   driver.
// - BM_RenderFullLoadAccelerated: SDL's OpenGL renderer in a real X window,
//   asked for as a user would (SDL_RENDER_DRIVER=opengl). Run it under
//   scripts/with-xvfb.sh: there the OpenGL is Mesa's llvmpipe, whose
//   rasteriser threads do the GPU's work; their time is not the program's
//   and is left out of the CPU-clock figures. llvmpipe also sets up and
//   bins every line into tiles on the calling thread, which a GPU does in
//   hardware: that is most of cpu_driver_*.
//
// The backend skips a frame drawn exactly like the one on screen; with F
// held most frames between two evolution steps are such repeats. The
// budgeted runs turn that off so every frame draws the whole picture; the
// software path's second run keeps it, as the program ships, and reports
// the frames that did draw apart.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/config.h"
#include "app/program.h"
#include "bench/frame_samples.h"
#include "engine/common/backend_control.h"
#include "solver/world.h"
#include "tests/support/program_driving.h"

namespace {

constexpr int HOUSES = MAX_BUILDINGS;
constexpr int FULL_POPULATION = 45;
constexpr int MEASURED_FRAMES = 300;
// On llvmpipe a full-load frame takes the rasteriser a tenth of a second or
// more: fewer frames keep the run short. QP_BENCH_ACCELERATED_FRAMES sets
// another number (the smoke test runs a few).
int AcceleratedFrames() {
  const char* asked = std::getenv("QP_BENCH_ACCELERATED_FRAMES");
  const int n = asked ? std::atoi(asked) : 0;
  return n > 0 ? n : 100;
}
// Placing: a frame of 0.4 s runs the 0.35 s hold-off out every frame.
constexpr float PLACING_DELTA = 0.4f;
constexpr float PLAYING_DELTA = 0.02f;
constexpr int PLACING_FRAME_LIMIT = 4 * HOUSES;
// With F held the first Evolve takes the 15 start candidates to 45. The
// frames before the last few of these only measure the tours (drawing them
// is not what is measured, and costs llvmpipe minutes).
constexpr int WARM_UP_FRAMES = 60;
constexpr int DRAWN_WARM_UP_FRAMES = 5;
constexpr float REST_X = 700.0f, REST_Y = 600.0f;

int CountOf(const char* name) {
  return MainScene ? MainScene->CollectObjects(name, false, nullptr) : 0;
}

// The run's state, reached from the engine callbacks and hooks.
struct Run {
  benchmark::State* state = nullptr;
  enum class Phase { Placing, WarmingUp, Measuring, Done } phase = Phase::Placing;
  std::vector<std::pair<float, float>> positions;
  int placingFrames = 0;
  int warmUpLeft = WARM_UP_FRAMES;
  bool capturing = false;
  long long litPixels = -1;
  bool software = false;
  std::string renderer;
  std::string error;
  TimedSeries renders, drawn;
  // The renders' CPU time inside the GPU driver, and the rest.
  FrameSamples driverCpu, ownCpu;
  FrameSamples frames;  // the whole frame: input, FrameUpdate, FrameRender
  Stopwatch renderWatch, frameWatch;
};
Run* run = nullptr;

bool TimedRender() {
  const long long shownBefore = backend::FramesShown();
  const double driverBefore = backend::DriverCpuSeconds();
  run->renderWatch.Start();
  const bool result = FrameRender();
  run->state->SetIterationTime(run->renderWatch.Stop());
  const double driver = backend::DriverCpuSeconds() - driverBefore;
  run->renders.Add(run->renderWatch);
  run->driverCpu.Add(driver);
  run->ownCpu.Add(run->renderWatch.Cpu() - driver);
  if (backend::FramesShown() != shownBefore) run->drawn.Add(run->renderWatch);
  return result;
}

bool BeforeFrame(int) {
  Run& r = *run;
  switch (r.phase) {
    case Run::Phase::Placing: {
      const int houses = CountOf("qbuilding");
      if (houses >= HOUSES) {
        backend::InjectKey(KEY_LBUTTON, false);
        backend::UseManualClock(PLAYING_DELTA);
        backend::InjectMouseMove(REST_X, REST_Y);
        backend::InjectKey(KEY_F, true);
        r.phase = Run::Phase::WarmingUp;
        return true;
      }
      if (++r.placingFrames > PLACING_FRAME_LIMIT) {
        r.error = "only " + std::to_string(houses) + " houses could be placed";
        return false;
      }
      if (r.placingFrames == 1) {
        backend::InjectKey(KEY_LBUTTON, true);
        Engine->System_SetState(STATE_RENDER_FUNC, MeasureToursOnly);
      }
      const auto [x, y] = r.positions[static_cast<size_t>(houses)];
      backend::InjectMouseMove(x, y);
      return true;
    }
    case Run::Phase::WarmingUp:
      if (r.warmUpLeft == DRAWN_WARM_UP_FRAMES)
        Engine->System_SetState(STATE_RENDER_FUNC, FrameRender);
      if (--r.warmUpLeft > 0) {
        // The last warm-up frame is read back to see that it holds the
        // tours; reading back costs the accelerated path, so not in the
        // measured frames.
        if (r.warmUpLeft == 1) {
          backend::SetFrameCapture(true);
          r.capturing = true;
        }
        return true;
      }
      if (CountOf("qbuilding") != HOUSES || CountOf("qpath") != FULL_POPULATION || LogoObject) {
        r.error = "the program reached " + std::to_string(CountOf("qbuilding")) + " houses and " +
                  std::to_string(CountOf("qpath")) + " candidates" +
                  (LogoObject ? " with the logo still up" : "");
        return false;
      }
      r.software = backend::UsesSoftwareFrame();
      r.renderer = backend::RendererDescription();
      Engine->System_SetState(STATE_RENDER_FUNC, TimedRender);
      r.phase = Run::Phase::Measuring;
      [[fallthrough]];
    case Run::Phase::Measuring:
      if (!r.state->KeepRunning()) {
        r.phase = Run::Phase::Done;
        return false;
      }
      r.frameWatch.Start();
      return true;
    case Run::Phase::Done:
      return false;
  }
  return false;
}

void AfterFrame(int) {
  Run& r = *run;
  if (r.phase == Run::Phase::Measuring) r.frames.Add(r.frameWatch.Stop());
  if (!r.capturing) return;
  r.capturing = false;
  // The frame must really hold the tours: count lit pixels on the map.
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (backend::ReadFrame(&pixels, &w, &h)) {
    r.litPixels = 0;
    for (int y = 0; y < h && y < static_cast<int>(MAP_HEIGHT); ++y)
      for (int x = 0; x < w && x < static_cast<int>(MAP_WIDTH); ++x)
        if (pixels[static_cast<size_t>(y) * w + x] & 0x00FFFFFF) ++r.litPixels;
  }
  backend::SetFrameCapture(false);
}

// How a benchmark asks for its drawing path.
struct PathSetup {
  const char* videoDriver;
  backend::RendererChoice choice;
  const char* renderDriver;  // SDL_RENDER_DRIVER, as a user sets it; null: none
  bool cpuFrame;             // the path the run must end up on
};

void RunFullLoad(benchmark::State& state, const PathSetup& setup, bool skipUnchanged) {
  Run r;
  r.state = &state;
  r.positions = SpacedHousePositions(HOUSES, 7);
  run = &r;
  backend::ResetControls();
  backend::SetVideoDriver(setup.videoDriver);
  backend::SetRendererChoice(setup.choice);
  if (setup.renderDriver) SDL_SetHint(SDL_HINT_RENDER_DRIVER, setup.renderDriver);
  backend::SetResourceDirectory(QP_PACK_DIR);
  backend::UseManualClock(PLACING_DELTA);
  backend::SetSkipUnchangedFrames(skipUnchanged);
  std::vector<std::string> boxes;
  backend::SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
    boxes.push_back(text);
    return 1;
  });
  backend::SetProgramStarterHook([](const backend::StartRequest&) { return 0u; });
  backend::SetBeforeFrameHook(BeforeFrame);
  backend::SetAfterFrameHook(AfterFrame);

  RunProgram();

  if (setup.renderDriver) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  backend::ResetControls();
  run = nullptr;
  if (!boxes.empty()) r.error = "the program showed a message box: " + boxes.front();
  if (r.error.empty() && r.phase != Run::Phase::Done) r.error = "the frame loop ended early";
  if (r.error.empty() && r.software != setup.cpuFrame)
    r.error = "not on the asked drawing path: " + r.renderer;
  // A frame of 45 faint tours lights a good part of the map.
  if (r.error.empty() && r.litPixels < 10000)
    r.error = "the measured frames show no tours (" + std::to_string(r.litPixels) + " pixels lit)";
  if (!r.error.empty()) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  r.renders.Report(state);
  r.drawn.Report(state, "drawn_");
  state.counters["drawn_share"] =
      static_cast<double>(r.drawn.Count()) / static_cast<double>(r.renders.Count());
  r.frames.Report(state, "frame_");
  r.driverCpu.Report(state, "cpu_driver_");
  r.ownCpu.Report(state, "cpu_own_");
  state.counters["lit_pixels"] = static_cast<double>(r.litPixels);
  state.SetLabel(r.renderer);
}

void BM_RenderFullLoadSoftware(benchmark::State& state) {
  RunFullLoad(state, {"offscreen", backend::RendererChoice::Software, nullptr, true},
              state.range(0) != 0);
}
BENCHMARK(BM_RenderFullLoadSoftware)
    ->ArgName("skip_unchanged")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(MEASURED_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_RenderFullLoadAccelerated(benchmark::State& state) {
  RunFullLoad(state, {"x11", backend::RendererChoice::Automatic, "opengl", false}, false);
}
BENCHMARK(BM_RenderFullLoadAccelerated)
    ->Iterations(AcceleratedFrames())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The full-load frame on the real SDL backend: the program itself
// (RunProgram, with its pack, assets and callbacks) driven by injected input
// as a user would: 200 houses placed with the left button, then F held.
// Each FrameRender is timed, drawing, upload and present included, on the
// steady clock and on the CPU clock of the program's thread; that CPU time
// is also split into the part spent inside the GPU driver (cpu_driver_*)
// and the rest (cpu_own_*: the program, the backend and SDL).
//
// The drawing paths:
// - BM_RenderFullLoadSoftware: the CPU frame buffer on the offscreen video
//   driver.
// - BM_RenderFullLoadSoftwareScale2: the same in a real X window on a
//   desktop of scale 2 (GDK_SCALE=2, as a user's desktop sets it): the
//   window is 2400 x 1920 pixels, so every frame is also enlarged and sent
//   to the X server. Run it under scripts/with-xvfb.sh with a screen of at
//   least 2560 x 2048 (XVFB_SCREEN), or the window is fitted smaller and the
//   benchmark fails.
// - BM_RenderFullLoadAccelerated: SDL's OpenGL renderer in a real X window,
//   asked for as a user would (SDL_RENDER_DRIVER=opengl). Run it under
//   scripts/with-xvfb.sh: there the OpenGL is Mesa's llvmpipe, whose
//   rasteriser threads do the GPU's work; their time is not the program's
//   and is left out of the CPU-clock figures. llvmpipe also sets up and
//   bins every line into tiles on the calling thread, which a GPU does in
//   hardware: that is most of cpu_driver_*.
// - BM_RenderFullLoadOn/<renderer>: any renderer by name, on the desktop's
//   own video driver, for the renderers listed in QP_BENCH_RENDERERS.
//
// The backend skips a frame drawn exactly like the one on screen; with F
// held most frames between two evolution steps are such repeats. The
// budgeted runs turn that off so every frame draws the whole picture; the
// software path's second run keeps it, as the program ships, and reports
// the frames that did draw apart.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/program.h"
#include "bench/frame_samples.h"
#include "engine/common/backend_control.h"
#include "scenarios/full_load.h"

namespace {

constexpr int MEASURED_FRAMES = 300;
// On llvmpipe a full-load frame takes the rasteriser a tenth of a second or
// more: fewer frames keep the run short. QP_BENCH_ACCELERATED_FRAMES sets
// another number (the smoke test runs a few).
int AcceleratedFrames() {
  const char* asked = std::getenv("QP_BENCH_ACCELERATED_FRAMES");
  const int n = asked ? std::atoi(asked) : 0;
  return n > 0 ? n : 100;
}

// The full load reached as a user reaches it (FullLoadPlay: the frames that
// only build it up measure the tours without drawing them, which would cost
// llvmpipe minutes), then each FrameRender timed.
class RenderRun : public FullLoadPlay {
 public:
  explicit RenderRun(benchmark::State& state) : FullLoadPlay(Settings()), state_(state) {
    active_ = this;
  }
  ~RenderRun() override { active_ = nullptr; }

  long long litPixels = -1;
  bool software = false;
  std::string renderer;
  std::string asked;  // the render driver asked for, if any
  int windowWidth = 0, windowHeight = 0;
  TimedSeries renders, drawn;
  // The renders' CPU time inside the GPU driver, and the rest.
  FrameSamples driverCpu, ownCpu;
  FrameSamples frames;  // the whole frame: input, FrameUpdate, FrameRender

 private:
  // The last warm-up frame is read back to see that it holds the tours;
  // reading back costs the accelerated path, so not in the measured frames.
  void BeforeLastWarmUpFrame() override { backend::SetFrameCapture(true); }
  void AfterLastWarmUpFrame() override {
    // The frame must really hold the tours: count lit pixels on the map.
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (backend::ReadFrame(&pixels, &w, &h)) {
      litPixels = 0;
      for (int y = 0; y < h && y < static_cast<int>(MAP_HEIGHT); ++y)
        for (int x = 0; x < w && x < static_cast<int>(MAP_WIDTH); ++x)
          if (pixels[static_cast<size_t>(y) * w + x] & 0x00FFFFFF) ++litPixels;
    }
    backend::SetFrameCapture(false);
  }
  void Loaded() override {
    software = backend::UsesSoftwareFrame();
    renderer = backend::RendererDescription();
    // SDL quietly makes another renderer when the asked one fails.
    if (!asked.empty() && renderer.rfind(asked + ",", 0) != 0 &&
        renderer.rfind(asked + " ", 0) != 0)
      Fail("SDL_RENDER_DRIVER " + asked + " gave " + renderer);
    backend::WindowPixelSize(&windowWidth, &windowHeight);
    Engine->System_SetState(STATE_RENDER_FUNC, TimedRender);
  }
  bool MeasuredFrame() override {
    if (!Error().empty() || !state_.KeepRunning()) return false;
    frameWatch_.Start();
    return true;
  }
  void AfterMeasuredFrame() override { frames.Add(frameWatch_.Stop()); }

  static bool TimedRender() {
    RenderRun& r = *active_;
    const long long shownBefore = backend::FramesShown();
    const double driverBefore = backend::DriverCpuSeconds();
    r.renderWatch_.Start();
    const bool result = FrameRender();
    r.state_.SetIterationTime(r.renderWatch_.Stop());
    const double driver = backend::DriverCpuSeconds() - driverBefore;
    r.renders.Add(r.renderWatch_);
    r.driverCpu.Add(driver);
    r.ownCpu.Add(r.renderWatch_.Cpu() - driver);
    if (backend::FramesShown() != shownBefore) r.drawn.Add(r.renderWatch_);
    return result;
  }

  benchmark::State& state_;
  Stopwatch renderWatch_, frameWatch_;
  static inline RenderRun* active_ = nullptr;
};

// How a benchmark asks for its drawing path.
struct PathSetup {
  const char* videoDriver;
  backend::RendererChoice choice;
  const char* renderDriver;  // SDL_RENDER_DRIVER, as a user sets it; null: none
  bool cpuFrame;             // the path the run must end up on
  int desktopScale = 0;      // GDK_SCALE for the run; 0: left as it is
};

void RunFullLoad(benchmark::State& state, const PathSetup& setup, bool skipUnchanged) {
  RenderRun r(state);
  if (setup.renderDriver) r.asked = setup.renderDriver;
  ProgramDriver::Setup driving;
  driving.videoDriver = setup.videoDriver;
  driving.renderer = setup.choice;
  driving.resourceDirectory = QP_PACK_DIR;
  driving.skipUnchangedFrames = skipUnchanged;
  driving.seed = 7;
  if (setup.renderDriver) SDL_SetHint(SDL_HINT_RENDER_DRIVER, setup.renderDriver);
  const char* gdkScale = std::getenv("GDK_SCALE");
  const std::string userScale = gdkScale ? gdkScale : "";
  // SDL's setenv builds on every platform (MinGW has no POSIX setenv); an
  // empty GDK_SCALE reads as none, like an unset one.
  if (setup.desktopScale > 0)
    SDL_setenv("GDK_SCALE", std::to_string(setup.desktopScale).c_str(), 1);
  ProgramDriver driver(driving);
  driver.Run(r);
  if (setup.desktopScale > 0) SDL_setenv("GDK_SCALE", userScale.c_str(), 1);
  if (setup.renderDriver) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);

  std::string error = r.Error();
  if (error.empty() && !driver.Record().boxes.empty())
    error = "the program showed a message box: " + driver.Record().boxes.front().text;
  if (error.empty() && !r.Finished()) error = "the frame loop ended early";
  if (error.empty() && r.software != setup.cpuFrame)
    error = "not on the asked drawing path: " + r.renderer;
  if (error.empty() && setup.desktopScale > 0 &&
      (r.windowWidth != static_cast<int>(MAP_WIDTH + PANEL_WIDTH) * setup.desktopScale ||
       r.windowHeight != static_cast<int>(MAP_HEIGHT) * setup.desktopScale))
    error = "the window is " + std::to_string(r.windowWidth) + " x " +
            std::to_string(r.windowHeight) + " pixels, not the drawing area times " +
            std::to_string(setup.desktopScale) + " (is the screen large enough?)";
  // A frame of 45 faint tours lights a good part of the map.
  if (error.empty() && r.litPixels < 10000)
    error = "the measured frames show no tours (" + std::to_string(r.litPixels) + " pixels lit)";
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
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

void BM_RenderFullLoadSoftwareScale2(benchmark::State& state) {
  RunFullLoad(state, {"x11", backend::RendererChoice::Software, nullptr, true, 2}, false);
}
BENCHMARK(BM_RenderFullLoadSoftwareScale2)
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

// Each renderer a desktop offers, named in QP_BENCH_RENDERERS (comma
// separated: "software" is the CPU frame buffer, the others SDL's render
// drivers, such as direct3d, direct3d11 and opengl on Windows), on the
// desktop's own video driver and asked for as a user would. `make
// bench-windows` measures them under Wine. Registered only when that
// variable is set.
void BM_RenderFullLoadOn(benchmark::State& state, const std::string& renderer) {
  const bool software = renderer == "software";
  RunFullLoad(state,
              {"", software ? backend::RendererChoice::Software : backend::RendererChoice::Automatic,
               software ? nullptr : renderer.c_str(), software},
              false);
}
const int NAMED_RENDERERS = [] {
  const char* list = std::getenv("QP_BENCH_RENDERERS");
  std::stringstream names(list ? list : "");
  int count = 0;
  for (std::string name; std::getline(names, name, ',');) {
    if (name.empty()) continue;
    benchmark::RegisterBenchmark(("BM_RenderFullLoadOn/" + name).c_str(), BM_RenderFullLoadOn,
                                 name)
        ->Iterations(name == "software" ? MEASURED_FRAMES : AcceleratedFrames())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    ++count;
  }
  return count;
}();

}  // namespace

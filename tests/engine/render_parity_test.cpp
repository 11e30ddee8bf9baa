// The two drawing paths show the same picture: the program's own frames
// drawn on the CPU frame buffer and on SDL's OpenGL renderer (asked for as
// a user does, with SDL_RENDER_DRIVER=opengl), read back and compared. The
// frames: the start (logo, a few houses, the candidates' labels), the full
// load (200 houses, 45 candidates) and one tour shown alone.
//
// Run under scripts/with-xvfb.sh: OpenGL then comes from Mesa's llvmpipe
// through GLX. Skipped, saying why, only where no OpenGL can be made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/config.h"
#include "app/program.h"
#include "engine/common/backend_control.h"
#include "scenarios/house_positions.h"
#include "scenarios/program_driver.h"
#include "solver/world.h"

namespace {

constexpr uint32_t SEED = 11;
constexpr int START_HOUSES = 8;
constexpr int HOUSES = MAX_BUILDINGS;
constexpr int FULL_POPULATION = 45;
// Frames of 0.4 s run the 0.35 s input hold-off out every frame: one house
// per frame while the button is held. 8 of them stay inside the 4 s before
// the logo starts to fade.
constexpr float PLACING_DELTA = 0.4f;
constexpr float PLAYING_DELTA = 0.02f;
constexpr int GROWING_FRAMES = 60;  // F held: ten evolution steps
constexpr int PLACING_FRAME_LIMIT = 2000;
constexpr float REST_X = 700.0f, REST_Y = 600.0f;

struct Picture {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
};

struct Pictures {
  Picture start, fullLoad, tourAlone;
  bool cpuFrame = false;
  std::string renderer, error;
};

// One run of the program, driven through its frames by injected input.
class Session : public ProgramDriver::Play {
 public:
  enum class Step { PlaceStart, ShowStart, PlaceRest, Grow, ShowFullLoad, ShowTour, Done };

  explicit Session(Pictures* out) : out_(out), placer_(SpacedHousePositions(HOUSES, SEED)) {}

  int Next(ProgramDriver& driver) override {
    if (driver.Frame() == 0) {
      // Xvfb's pointer is not over the window: the injected one is.
      backend::InjectMouseOver(true);
    }
    switch (step_) {
      case Step::PlaceStart:
      case Step::PlaceRest: {
        const bool start = step_ == Step::PlaceStart;
        if (placer_.Next(start ? START_HOUSES : HOUSES, PLACING_FRAME_LIMIT)) return 1;
        if (!placer_.Error().empty()) return Fail(placer_.Error());
        backend::InjectMouseMove(REST_X, REST_Y);
        backend::UseManualClock(PLAYING_DELTA);
        if (start) {
          step_ = Step::ShowStart;
          return 1;
        }
        backend::InjectKey(KEY_F, true);
        step_ = Step::Grow;
        return GROWING_FRAMES;
      }
      case Step::Grow:
        backend::InjectKey(KEY_F, false);
        ProgramDriver::MeasureToursOnly(false);
        // Two frames: the first measures the tours the second's labels show.
        step_ = Step::ShowFullLoad;
        return 2;
      case Step::ShowFullLoad:
        return Fail("the full load was not shown");
      case Step::ShowTour:
        // The panel takes a frame or two to see the pointer come to rest.
        if (++hoverFrames_ > 5) return Fail("resting on the first label shows no tour alone");
        return 1;
      case Step::ShowStart:
      case Step::Done:
        return 0;
    }
    return 0;
  }

  void AfterFrame(ProgramDriver& driver) override {
    switch (step_) {
      case Step::ShowStart:
        Keep(&out_->start);
        // Back to placing, now only measuring: drawing the frames that only
        // build the scene up would take llvmpipe most of a minute.
        backend::UseManualClock(PLACING_DELTA);
        ProgramDriver::MeasureToursOnly(true);
        step_ = Step::PlaceRest;
        break;
      case Step::ShowFullLoad: {
        if (driver.FramesLeft() > 0) break;
        if (ProgramDriver::HouseCount() != HOUSES ||
            ProgramDriver::CandidateCount() != FULL_POPULATION) {
          Fail("the program reached " + std::to_string(ProgramDriver::HouseCount()) +
               " houses and " + std::to_string(ProgramDriver::CandidateCount()) + " candidates");
          break;
        }
        Keep(&out_->fullLoad);
        float x, y;
        if (!ProgramDriver::FirstLabelCentre(&x, &y)) {
          Fail("no candidate label to rest on");
          break;
        }
        backend::InjectMouseMove(x, y);
        step_ = Step::ShowTour;
        break;
      }
      case Step::ShowTour:
        if (World.highlighted) {
          Keep(&out_->tourAlone);
          out_->cpuFrame = backend::UsesSoftwareFrame();
          out_->renderer = backend::RendererDescription();
          step_ = Step::Done;
        }
        break;
      default:
        break;
    }
  }

  bool Finished() const { return step_ == Step::Done && out_->error.empty(); }

 private:
  int Fail(const std::string& why) {
    if (out_->error.empty()) out_->error = why;
    step_ = Step::Done;
    return 0;
  }
  void Keep(Picture* picture) {
    if (!backend::ReadFrame(&picture->pixels, &picture->width, &picture->height))
      Fail("the frame could not be read back");
  }

  Pictures* out_;
  HousePlacer placer_;
  Step step_ = Step::PlaceStart;
  int hoverFrames_ = 0;
};

Pictures DrawProgram(bool accelerated) {
  Pictures out;
  Session session(&out);
  ProgramDriver::Setup setup;
  setup.videoDriver = "x11";
  if (!accelerated) setup.renderer = backend::RendererChoice::Software;
  setup.captureFrames = true;
  setup.frameSeconds = PLACING_DELTA;
  setup.resourceDirectory = QP_PACK_DIR;
  // Nothing random has happened before the first frame: both runs grow the
  // same tours.
  setup.seed = SEED;
  if (accelerated) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  ProgramDriver driver(setup);
  driver.Run(session);
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  if (out.error.empty() && !driver.Record().boxes.empty())
    out.error = "the program said: " + driver.Record().boxes.front().text;
  if (out.error.empty() && !session.Finished()) out.error = "the frame loop ended early";
  return out;
}

// How far two pictures agree. A pixel is lit when a colour channel is above
// the colour tolerance: darker ones are black within it (one faint tour
// line over black is 16; GL's linear sampling leaves fringes of 9 beside
// glyphs that the CPU path draws without). Each lit pixel of one
// picture is matched with the lit pixel within 1 px in the other whose
// colour is nearest. A line may lie a pixel apart on the two paths (GL's
// line rule and Bresenham's break ties differently), so its match is then
// the neighbouring pixel of the same line rather than what lies under it.
constexpr int COLOUR_TOLERANCE = 12;
constexpr int LIT_LEVEL = COLOUR_TOLERANCE;
constexpr double MATCHED_SHARE = 0.98;

struct Match {
  long long lit = 0;
  long long near = 0;      // with a lit pixel within 1 px in the other picture
  long long matched = 0;   // ... whose colour is within COLOUR_TOLERANCE
  int maxChannelDiff = 0;  // to the nearest-coloured pixel, over the near ones
  double Share(long long n) const { return lit ? static_cast<double>(n) / lit : 1.0; }
};

bool Lit(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) > LIT_LEVEL || ((pixel >> 8) & 0xFF) > LIT_LEVEL ||
         (pixel & 0xFF) > LIT_LEVEL;
}

int ChannelDiff(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0})
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

// The lit pixels of `from` in columns [x0, x1), matched in `in`.
Match MatchPixels(const Picture& from, const Picture& in, int x0, int x1) {
  Match m;
  const int w = from.width, h = from.height;
  for (int y = 0; y < h; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t pixel = from.pixels[static_cast<size_t>(y) * w + x];
      if (!Lit(pixel)) continue;
      ++m.lit;
      int nearest = -1;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          const uint32_t other = in.pixels[static_cast<size_t>(ny) * w + nx];
          if (!Lit(other)) continue;
          const int diff = ChannelDiff(pixel, other);
          if (nearest < 0 || diff < nearest) nearest = diff;
        }
      if (nearest < 0) continue;
      ++m.near;
      if (nearest <= COLOUR_TOLERANCE) ++m.matched;
      m.maxChannelDiff = std::max(m.maxChannelDiff, nearest);
    }
  return m;
}

std::string Describe(const Match& m) {
  char text[200];
  std::snprintf(text, sizeof text,
                "%lld lit, %.3f %% with a lit pixel within 1 px in the other, %.3f %% of them "
                "also within %d per channel (largest difference %d)",
                m.lit, m.Share(m.near) * 100, m.Share(m.matched) * 100, COLOUR_TOLERANCE,
                m.maxChannelDiff);
  return text;
}

// Empty when an OpenGL context can be made on this display, else why not.
// A display that cannot be opened at all is a failure, not a reason.
std::string WhyNoOpenGl() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ADD_FAILURE() << "no display: " << SDL_GetError();
    return "";
  }
  std::string why;
  SDL_Window* window =
      SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) why = SDL_GetError();
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return why;
}

TEST(RenderParity, BothPathsDrawTheProgramsFramesAlike) {
  const Pictures cpu = DrawProgram(false);
  ASSERT_TRUE(cpu.error.empty()) << "CPU frame buffer: " << cpu.error;
  ASSERT_TRUE(cpu.cpuFrame) << cpu.renderer;

  const std::string noOpenGl = WhyNoOpenGl();
  if (!noOpenGl.empty()) GTEST_SKIP() << "no OpenGL context can be made here: " << noOpenGl;
  const Pictures gl = DrawProgram(true);
  ASSERT_TRUE(gl.error.empty()) << "OpenGL: " << gl.error;
  ASSERT_FALSE(gl.cpuFrame) << "SDL_RENDER_DRIVER=opengl gave " << gl.renderer;
  std::printf("OpenGL path: %s\n", gl.renderer.c_str());

  // The whole frames, and the side panel on its own (labels and buttons,
  // no tours), so that a fault in text is not lost among the map's lines.
  const int panelLeft = static_cast<int>(MAP_WIDTH) + 1;
  const struct {
    const char* name;
    const Picture Pictures::*picture;
    int x0, x1;
    long long minLit;  // what the frame must light to be the frame meant
  } views[] = {
      {"start (logo, 8 houses, labels)", &Pictures::start, 0, 1200, 20000},
      {"start, side panel", &Pictures::start, panelLeft, 1200, 3000},
      {"full load (200 houses, 45 tours)", &Pictures::fullLoad, 0, 1200, 300000},
      {"full load, side panel", &Pictures::fullLoad, panelLeft, 1200, 8000},
      {"one tour alone", &Pictures::tourAlone, 0, 1200, 20000},
  };
  for (const auto& v : views) {
    const Picture& a = cpu.*v.picture;
    const Picture& b = gl.*v.picture;
    ASSERT_EQ(a.width, 1200) << v.name;
    ASSERT_EQ(b.width, 1200) << v.name;
    ASSERT_EQ(a.height, b.height) << v.name;
    const Match inGl = MatchPixels(a, b, v.x0, v.x1), inCpu = MatchPixels(b, a, v.x0, v.x1);
    const std::string seen = std::string(v.name) +
                             ":\n  CPU pixels in OpenGL's: " + Describe(inGl) +
                             "\n  OpenGL pixels in the CPU's: " + Describe(inCpu);
    std::printf("%s\n", seen.c_str());
    EXPECT_GE(inGl.lit, v.minLit) << seen;
    EXPECT_GE(inGl.Share(inGl.matched), MATCHED_SHARE) << seen;
    EXPECT_GE(inCpu.Share(inCpu.matched), MATCHED_SHARE) << seen;
  }
}

}  // namespace

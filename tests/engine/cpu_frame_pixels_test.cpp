// The CPU frame buffer's pictures, byte for byte: the real program on the
// offscreen video driver with the software renderer and a manual clock,
// driven through one fixed-seed session (houses placed while the logo
// fades, the full load with F held, a candidate's label hovered, the help
// shown), and the frames it keeps reduced to hashes compared with the ones
// pinned below.
//
// The pinned hashes were taken from the plain line drawing before any faster
// one existed; a faster drawing must give the same bytes, fringes and
// rounding included. Change a hash only on purpose, in the commit that
// changes the picture, and say why there.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/config.h"
#include "engine/common/backend_control.h"
#include "scenarios/house_positions.h"
#include "scenarios/program_driver.h"
#include "solver/world.h"

namespace {

constexpr uint32_t SEED = 24;
constexpr int HOUSES = MAX_BUILDINGS;
constexpr int FULL_POPULATION = 45;
// Frames of 0.4 s run the 0.35 s input hold-off out every frame: one house
// per frame while the button is held (which also makes the logo fade fast).
constexpr float PLACING_DELTA = 0.4f;
constexpr float PLAYING_DELTA = 0.02f;
constexpr int PLACING_FRAME_LIMIT = 1000;
constexpr float REST_X = 700.0f, REST_Y = 600.0f;
constexpr float HELP_X = 480.0f, HELP_Y = 950.0f;

struct Pinned {
  const char* frame;
  const char* hash;
};
// One line per kept frame, in the order the session keeps them.
const Pinned PINNED[] = {
    {"4 houses, the logo fading", "2541a72ad078d538"},
    {"24 houses, the logo gone", "7581c60db99a4624"},
    {"full load, F held, frame 1 (the first evolution step)", "ded3a3a5f0ef2419"},
    {"full load, F held, frame 20", "6276cd922329b14f"},
    {"full load, F held, frame 61", "527e164755be2dc9"},
    {"full load, the first candidate's label hovered", "8180db50d3b242c2"},
    {"full load, Help & Credits hovered", "2088cd06f7257296"},
};
constexpr size_t FRAMES = sizeof PINNED / sizeof PINNED[0];

// FNV-1a, 64 bits, over the width, the height and every pixel as the bytes
// A, R, G, B, row by row.
std::string PictureHash(const std::vector<uint32_t>& pixels, int width, int height) {
  uint64_t hash = 0xcbf29ce484222325ull;
  auto add = [&hash](uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      hash ^= (value >> shift) & 0xFFu;
      hash *= 0x100000001b3ull;
    }
  };
  add(static_cast<uint32_t>(width));
  add(static_cast<uint32_t>(height));
  for (uint32_t pixel : pixels) add(pixel);
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

struct Kept {
  std::string hash;
  int width = 0, height = 0;
};

class Session : public ProgramDriver::Play {
 public:
  enum class Step { Placing, Holding, Hovering, ShowingHelp, Done };

  Session() : placer_(SpacedHousePositions(HOUSES, SEED)) {}

  int Next(ProgramDriver& driver) override {
    if (driver.Frame() == 0) {
      cpuFrame = backend::UsesSoftwareFrame();
      renderer = backend::RendererDescription();
      backend::InjectMouseOver(true);
    }
    if (step_ == Step::Placing) {
      if (placer_.Next(HOUSES, PLACING_FRAME_LIMIT)) return 1;
      if (!placer_.Error().empty()) return Fail(placer_.Error());
      backend::InjectMouseMove(REST_X, REST_Y);
      backend::UseManualClock(PLAYING_DELTA);
      backend::InjectKey(KEY_F, true);
      step_ = Step::Holding;
    }
    return step_ == Step::Done ? 0 : 1;
  }

  void AfterFrame(ProgramDriver&) override {
    switch (step_) {
      case Step::Placing: {
        const int houses = ProgramDriver::HouseCount();
        if ((houses == 4 && kept_.empty()) || (houses == 24 && kept_.size() == 1)) {
          if (houses == 4 && !LogoObject) Fail("the logo was gone after 4 houses");
          if (houses == 24 && LogoObject) Fail("the logo was still up after 24 houses");
          Keep();
        }
        break;
      }
      case Step::Holding:
        ++heldFrames_;
        if (heldFrames_ == 1 || heldFrames_ == 20 || heldFrames_ == 61) {
          if (ProgramDriver::HouseCount() != HOUSES ||
              ProgramDriver::CandidateCount() != FULL_POPULATION)
            Fail("F held: " + std::to_string(ProgramDriver::HouseCount()) + " houses and " +
                 std::to_string(ProgramDriver::CandidateCount()) + " candidates");
          Keep();
        }
        if (heldFrames_ == 61) {
          backend::InjectKey(KEY_F, false);
          float x = 0, y = 0;
          if (!ProgramDriver::FirstLabelCentre(&x, &y)) {
            Fail("no candidate label to rest on");
            break;
          }
          backend::InjectMouseMove(x, y);
          step_ = Step::Hovering;
        }
        break;
      case Step::Hovering:
        // The panel takes a frame or two to see the pointer come to rest.
        if (World.highlighted) {
          Keep();
          backend::InjectMouseMove(HELP_X, HELP_Y);
          waited_ = 0;
          step_ = Step::ShowingHelp;
        } else if (++waited_ > 5) {
          Fail("resting on the first label shows no tour alone");
        }
        break;
      case Step::ShowingHelp:
        // The help shows at once; the tours return once the label lets go.
        if (!World.highlighted) {
          Keep();
          step_ = Step::Done;
        } else if (++waited_ > 5) {
          Fail("the tour alone stayed after the pointer left its label");
        }
        break;
      case Step::Done:
        break;
    }
  }

  bool cpuFrame = false;
  std::string renderer;
  const std::vector<Kept>& kept() const { return kept_; }
  const std::string& error() const { return error_; }
  bool Finished() const { return step_ == Step::Done && error_.empty(); }

 private:
  int Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    step_ = Step::Done;
    return 0;
  }
  void Keep() {
    std::vector<uint32_t> pixels;
    Kept k;
    if (!backend::ReadFrame(&pixels, &k.width, &k.height)) {
      Fail("frame " + std::to_string(kept_.size() + 1) + " could not be read back");
      return;
    }
    k.hash = PictureHash(pixels, k.width, k.height);
    kept_.push_back(k);
  }

  HousePlacer placer_;
  std::vector<Kept> kept_;
  std::string error_;
  Step step_ = Step::Placing;
  int heldFrames_ = 0;
  int waited_ = 0;
};

TEST(CpuFramePixels, TheSessionsFramesMatchThePinnedHashes) {
  Session session;
  ProgramDriver::Setup setup;
  setup.videoDriver = "offscreen";
  setup.renderer = backend::RendererChoice::Software;
  setup.resourceDirectory = QP_PACK_DIR;
  setup.frameSeconds = PLACING_DELTA;
  setup.seed = SEED;
  ProgramDriver driver(setup);
  ASSERT_TRUE(driver.Run(session)) << "the program did not start";

  ASSERT_TRUE(driver.Record().boxes.empty())
      << "the program said: " << driver.Record().boxes.front().text;
  ASSERT_TRUE(session.cpuFrame) << "not on the CPU frame buffer: " << session.renderer;
  ASSERT_TRUE(session.Finished()) << (session.error().empty() ? "the frame loop ended early"
                                                              : session.error());
  ASSERT_EQ(session.kept().size(), FRAMES);
  for (size_t i = 0; i < FRAMES; ++i) {
    const Kept& k = session.kept()[i];
    EXPECT_EQ(k.width, 1200) << PINNED[i].frame;
    EXPECT_EQ(k.height, 960) << PINNED[i].frame;
    EXPECT_EQ(k.hash, PINNED[i].hash)
        << PINNED[i].frame << ": expected " << PINNED[i].hash << ", got " << k.hash;
  }
}

}  // namespace

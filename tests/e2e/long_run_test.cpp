// The real program after months of running, through quenpath-script: the
// clock is run past 2^24 and past 2^31 frame units in day-long frames, then
// the same session as at minute one (left held, right held on a house, F
// held for 120 frames, Clear) must take its actions in the same frames, with
// the same hold-offs, and leave the same houses and candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame_clock.h"
#include "tests/support/script_fixtures.h"

namespace {

using nlohmann::json;

constexpr double UNITS_PER_SECOND = 50.0;
// The input hold-off, in frame units of 20 ms.
constexpr float HOLD_OFF = 0.35f / 0.02f;
constexpr double UNITS_2_24 = 16777216.0;
constexpr double UNITS_2_31 = 2147483648.0;
// The clock's steps once it has moved back: 1/64 unit.
constexpr double SETTLED_STEP = 1.0 / 64;
constexpr int LEFT_FRAMES = 180, RIGHT_FRAMES = 30, F_FRAMES = 120;
// Frames dumped one by one at the start of each phase.
constexpr int WATCHED = 30;

Point Spot(int i) {
  return {40.0f + 60.0f * static_cast<float>(i % 15), 40.0f + 60.0f * static_cast<float>(i / 15)};
}

std::string Dumped(const std::string& phase, int i) {
  return phase + "_" + std::to_string(i) + ".json";
}

// After `prefix` has run the clock, the session at 20 ms frames.
std::string SessionScript(const std::string& prefix) {
  std::string s = "seed 9\nframes 1\n" + prefix + "delta 0.02\ndump start.json\ndown left\n";
  for (int i = 0; i < LEFT_FRAMES; ++i) {
    s += MoveTo(Spot(i).x, Spot(i).y) + "frames 1\n";
    if (i < WATCHED) s += "dump " + Dumped("left", i) + "\n";
  }
  s += "up left\nframes 20\ndump houses.json\n";
  s += MoveTo(Spot(0).x, Spot(0).y) + "down right\n";
  for (int i = 0; i < RIGHT_FRAMES; ++i) s += "frames 1\ndump " + Dumped("right", i) + "\n";
  s += "up right\nframes 10\ndump deleted.json\n" + MoveTo(300, 300) + "keydown f\n";
  for (int i = 0; i < F_FRAMES; ++i) {
    s += "frames 1\n";
    if (i < WATCHED) s += "dump " + Dumped("f", i) + "\n";
  }
  s += "keyup f\nframes 20\ndump evolved.json\n";
  s += ClickItem(FindByName(SystemItems(), "Button1")) + "frames 1\ndump clear.json\n";
  return s;
}

struct Taken {
  int frame;
  double delay;
};

// The frames of a phase in which an action took the hold-off, and the
// delay it set: at one unit per frame the gap NextInputTime - FrameClock
// otherwise shrinks by exactly one, also when the clock moves back.
std::vector<Taken> TakenIn(const ScriptSession& run, const std::string& phase,
                           const std::string& before) {
  std::vector<Taken> taken;
  json last = run.Json(before);
  for (int i = 0; i < WATCHED && !last.is_null(); ++i) {
    const json now = run.Json(Dumped(phase, i));
    if (now.is_null()) break;
    const double gap = last["next_input_time"].get<double>() - last["frame_clock"].get<double>();
    const double after = now["next_input_time"].get<double>() - now["frame_clock"].get<double>();
    if (after != gap - 1) taken.push_back({i, after + 1});
    last = now;
  }
  return taken;
}

void ExpectEvery(const std::vector<Taken>& taken, int frames, double delay, double tolerance) {
  ASSERT_EQ(static_cast<int>(taken.size()), (WATCHED - 1) / frames + 1);
  for (size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(taken[i].frame, static_cast<int>(i) * frames) << "action " << i;
    EXPECT_NEAR(taken[i].delay, delay, tolerance) << "action " << i;
  }
}

// A dump without what only tells the time: the scene, the world and the
// panels must match the session at minute one.
json Scene(json state) {
  for (const char* key : {"frame", "run_seconds", "frame_clock", "next_input_time", "logo_alpha",
                          "logo_x", "logo_y", "resident_kb"})
    state.erase(key);
  return state;
}

int BestCount(const json& state) {
  int best = 0;
  for (const json& c : state["candidates"]) best += c["best"].get<bool>();
  return best;
}

TEST(LongRun, PastTwoToThe24And31FrameUnitsTheProgramActsAsAtMinuteOne) {
  struct Case {
    const char* name;
    std::string prefix;
    double units;  // at least this many frame units run before the session
  } cases[] = {
      {"minute one", "frames 3000\n", 3000},
      // The logo fades by frames, not by time: 300 frames more let it go.
      {"past 2^24 units", "delta 86400\nframes 4\ndelta 0.02\nframes 300\n", UNITS_2_24},
      {"past 2^31 units", "delta 86400\nframes 498\ndelta 0.02\nframes 300\n", UNITS_2_31},
  };
  ASSERT_TRUE(SystemItems().is_array());
  std::vector<json> reference;
  const char* compared[] = {"houses.json", "deleted.json", "evolved.json", "clear.json"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptSession run;
    ASSERT_EQ(run.Run(SessionScript(c.prefix)), 0) << run.Errors();

    const json start = run.Json("start.json");
    EXPECT_GE(start["run_seconds"].get<double>() * UNITS_PER_SECOND, c.units);
    EXPECT_EQ(start["logo_alpha"], nullptr);
    if (c.units > FRAME_CLOCK_LIMIT) {
      // Moved back into its settled range; the hold-off long run out.
      EXPECT_GE(start["frame_clock"].get<double>(), 2.0 * FRAME_CLOCK_STEP);
      EXPECT_LT(start["frame_clock"].get<double>(), FRAME_CLOCK_LIMIT);
      EXPECT_EQ(start["next_input_time"], 0.0);
    }

    // A house every 17.5 units, a deletion every 8.75, an evolution step
    // every 5.83: 18, 9 and 6 frames of 20 ms.
    ExpectEvery(TakenIn(run, "left", "start.json"), 18, HOLD_OFF, 0);
    ExpectEvery(TakenIn(run, "right", "houses.json"), 9, HOLD_OFF * 0.5, 0);
    ExpectEvery(TakenIn(run, "f", "deleted.json"), 6, HOLD_OFF / 3, SETTLED_STEP / 2);

    EXPECT_EQ(run.Json("houses.json")["houses"].size(), 10u);
    EXPECT_EQ(run.Json("deleted.json")["houses"].size(), 9u);
    const json evolved = run.Json("evolved.json");
    EXPECT_GT(evolved["candidates"].size(), 15u);
    int generation = 0;
    for (const json& candidate : evolved["candidates"])
      generation = std::max(generation, candidate["generation"].get<int>());
    EXPECT_GT(generation, 1);
    EXPECT_EQ(BestCount(evolved), 1);
    const json clear = run.Json("clear.json");
    EXPECT_TRUE(clear["houses"].empty());
    EXPECT_EQ(clear["candidates"].size(), 15u);
    EXPECT_EQ(clear["frame_clock"], 1.0);
    EXPECT_EQ(clear["next_input_time"], HOLD_OFF);

    for (size_t i = 0; i < std::size(compared); ++i) {
      const json scene = Scene(run.Json(compared[i]));
      if (reference.size() < std::size(compared)) {
        reference.push_back(scene);
      } else {
        EXPECT_EQ(scene, reference[i]) << compared[i] << " differs from minute one";
      }
    }
  }
}

}  // namespace

// The frame clock over long runs, through whole frames on the fake engine:
// until it is large it is the plain float sum of the frames' units; after
// 2^24 and 2^31 units of running, and across the clock's move back, the
// hold-offs, the house editing, F and Clear behave as they do at minute one.
#include "app/frame_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/config.h"
#include "tests/support/app_fixtures.h"

namespace {

constexpr float FRAME_SECONDS = 0.02f;  // one frame unit
constexpr float DAY_SECONDS = 86400.0f;
constexpr double UNITS_2_24 = 16777216.0;
constexpr double UNITS_2_31 = 2147483648.0;
// Where the clock settles once it has moved back: [2^17, 3 * 2^16).
constexpr float SETTLED_LOW = 131072.0f;

// When an action took the hold-off (frame of its phase) and the delay it set.
struct Taken {
  int frame;
  double delay;
  bool operator==(const Taken&) const = default;
};

struct SessionLog {
  std::vector<Taken> left, right, f;
  int housesAfterLeft = 0, housesAfterRight = 0;
  std::vector<std::vector<int32_t>> genesAfterF;
  int maxGeneration = 0;
  int housesAfterClear = -1;
  size_t candidatesAfterClear = 0;
  float clockAfterClear = -1, nextAfterClear = -1;
  bool clockMovedBack = false;
};

// Spots 60 px apart on the map, clear of the link strip.
ScreenPoint Spot(int i) {
  return {40.0f + 60.0f * static_cast<float>(i % 15), 40.0f + 60.0f * static_cast<float>(i / 15)};
}

class FrameClockTest : public AppTest {
 protected:
  // Frames of `seconds` until at least `units` frame units have run.
  void RunFor(double units, float seconds) {
    fake.SetDelta(seconds);
    for (double run = 0; run < units; run += seconds / FRAME_TIME) Frame();
    fake.SetDelta(FRAME_SECONDS);
  }

  // One frame of one unit. Unless an action took the hold-off, the gap
  // NextInputTime - FrameClock shrinks by exactly one unit, also when the
  // clock moves back; a taken hold-off sets it to the delay less one.
  void Step(SessionLog* session, std::vector<Taken>* log, int frame) {
    const float clock = FrameClock;
    const double gap = static_cast<double>(NextInputTime) - clock;
    Frame();
    const double after = static_cast<double>(NextInputTime) - FrameClock;
    if (after != gap - 1) log->push_back({frame, after + 1});
    if (FrameClock < clock) session->clockMovedBack = true;
  }

  // A fresh start scene and the same random stream, as at program start.
  void Restart() {
    AppTest::TearDown();
    AppTest::SetUp();
  }

  // Left held on a fresh spot every frame, right held on the first house,
  // F held for 120 frames, then Clear.
  SessionLog Session() {
    SessionLog log;
    fake.SetDelta(FRAME_SECONDS);
    fake.Hold(KEY_LBUTTON);
    for (int i = 0; i < 180; ++i) {
      fake.SetMouse(Spot(i).x, Spot(i).y);
      Step(&log, &log.left, i);
    }
    log.housesAfterLeft = HouseCount();
    WaitForHoldOff();

    fake.SetMouse(Spot(0).x, Spot(0).y);
    fake.Hold(KEY_RBUTTON);
    for (int i = 0; i < 30; ++i) Step(&log, &log.right, i);
    log.housesAfterRight = HouseCount();
    WaitForHoldOff();

    fake.SetMouse(300, 300);
    fake.Hold(KEY_F);
    for (int i = 0; i < 120; ++i) Step(&log, &log.f, i);
    for (QPATHDATA* c : Candidates()) {
      log.genesAfterF.push_back(c->genes.values);
      log.maxGeneration = std::max(log.maxGeneration, c->generation);
    }
    WaitForHoldOff();

    const ScreenPoint clear = ItemCentre(SystemPanel, "Button1");
    fake.SetMouse(clear.x, clear.y);
    Frame();  // the pointer reaches the button first
    ClickAt(clear.x, clear.y);
    log.housesAfterClear = HouseCount();
    log.candidatesAfterClear = Candidates().size();
    log.clockAfterClear = FrameClock;
    log.nextAfterClear = NextInputTime;
    return log;
  }
};

// Frames of 1 unit: a hold-off of d units lets the action in again ceil(d)
// frames later, or one frame later still when d is whole (comparisons are
// strict).
void ExpectEvery(const std::vector<Taken>& taken, int frames, double delay, double tolerance,
                 size_t count) {
  ASSERT_EQ(taken.size(), count);
  for (size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(taken[i].frame, static_cast<int>(i) * frames) << "action " << i;
    EXPECT_NEAR(taken[i].delay, delay, tolerance) << "action " << i;
  }
}

TEST_F(FrameClockTest, UntilItIsLargeTheClockIsThePlainSumOfFrameUnits) {
  // Frame times as a real timer gives them, and a long stall.
  const float deltas[] = {0.02f, 0.0213f, 0.1f, 0.0187f, 7.5f};
  float expected = FrameClock;
  ASSERT_EQ(expected, 0.0f);
  for (int i = 0;; ++i) {
    const float delta = deltas[i % 5];
    const float sum = expected + delta / FRAME_TIME;
    if (sum >= FRAME_CLOCK_LIMIT) {
      // The frame that reaches the limit: both values move back by 2^16
      // units and their gap stays exactly what it was.
      NextInputTime = FrameClock + INPUT_DELAY;
      const double gap = static_cast<double>(NextInputTime) - sum;
      fake.SetDelta(delta);
      Frame();
      EXPECT_EQ(FrameClock, sum - FRAME_CLOCK_STEP);
      EXPECT_EQ(static_cast<double>(NextInputTime) - FrameClock, gap);
      break;
    }
    fake.SetDelta(delta);
    Frame();
    ASSERT_EQ(FrameClock, sum) << "frame " << i;
    expected = sum;
  }
}

TEST_F(FrameClockTest, AfterMonthsTheProgramBehavesAsAtMinuteOne) {
  struct Case {
    const char* name;
    double units;   // run before the session
    float seconds;  // in frames this long
    float clockAt;  // or the clock put here (0: not)
  } cases[] = {
      {"past 2^24 units", UNITS_2_24, DAY_SECONDS, 0},
      {"past 2^31 units", UNITS_2_31, DAY_SECONDS, 0},
      {"past 2^24 units in 10 s frames", UNITS_2_24, 10.0f, 0},
      // The clock moves back in the 90th frame, inside a hold-off.
      {"across the move back", 0, 0, FRAME_CLOCK_LIMIT - 90},
  };

  RunFor(3000, FRAME_SECONDS);  // minute one
  ASSERT_EQ(LogoObject, nullptr);
  const SessionLog reference = Session();
  EXPECT_FALSE(reference.clockMovedBack);
  // Holding the left button: a house every 17.5 units, 18 frames.
  ExpectEvery(reference.left, 18, INPUT_DELAY, 0, 10);
  EXPECT_EQ(reference.housesAfterLeft, 10);
  // Holding the right button on a house: every 8.75 units, 9 frames.
  ExpectEvery(reference.right, 9, INPUT_DELAY * 0.5, 0, 4);
  EXPECT_EQ(reference.housesAfterRight, 9);
  // F: every 5.83 units, 6 frames; the population grows and evolves.
  ExpectEvery(reference.f, 6, INPUT_DELAY / 3, 1e-3, 20);
  EXPECT_GT(reference.genesAfterF.size(), 15u);
  EXPECT_GT(reference.maxGeneration, 1);
  EXPECT_EQ(reference.housesAfterClear, 0);
  EXPECT_EQ(reference.candidatesAfterClear, 15u);
  EXPECT_EQ(reference.clockAfterClear, 1.0f);
  EXPECT_EQ(reference.nextAfterClear, INPUT_DELAY);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.units > 0) {
      RunFor(c.units, c.seconds);
      EXPECT_GE(FrameClock, SETTLED_LOW);
      EXPECT_LT(FrameClock, FRAME_CLOCK_LIMIT);
      EXPECT_EQ(NextInputTime, 0.0f) << "a hold-off that ran out long ago stays run out";
    } else {
      RunFor(3000, FRAME_SECONDS);
      FrameClock = c.clockAt;
      NextInputTime = 0;
    }
    const SessionLog log = Session();
    EXPECT_EQ(log.clockMovedBack, c.clockAt > 0);
    EXPECT_EQ(log.left, reference.left);
    EXPECT_EQ(log.right, reference.right);
    ASSERT_EQ(log.f.size(), reference.f.size());
    for (size_t i = 0; i < log.f.size(); ++i) {
      EXPECT_EQ(log.f[i].frame, reference.f[i].frame);
      // Rounded to the clock's steps of 1/64 unit (1/4096 at minute one).
      EXPECT_NEAR(log.f[i].delay, INPUT_DELAY / 3, 1.0 / 128);
    }
    EXPECT_EQ(log.housesAfterLeft, reference.housesAfterLeft);
    EXPECT_EQ(log.housesAfterRight, reference.housesAfterRight);
    EXPECT_EQ(log.genesAfterF, reference.genesAfterF);
    EXPECT_EQ(log.maxGeneration, reference.maxGeneration);
    EXPECT_EQ(log.housesAfterClear, 0);
    EXPECT_EQ(log.candidatesAfterClear, 15u);
    EXPECT_EQ(log.clockAfterClear, 1.0f);
    EXPECT_EQ(log.nextAfterClear, INPUT_DELAY);
  }
}

}  // namespace

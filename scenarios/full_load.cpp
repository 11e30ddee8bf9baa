// The program at full load (see full_load.h).
#include "scenarios/full_load.h"

#include "scenarios/house_positions.h"
#include "scenarios/solver_scenario.h"

namespace {
// Placing: a frame of 0.4 s runs the 0.35 s hold-off out every frame.
constexpr float PLACING_SECONDS = 0.4f;
// The frame time from the warm-up on, the same as the driver's default frameSeconds.
constexpr float PLAYING_SECONDS = 0.02f;
}  // namespace

// The placer gets exactly settings.houses spaced positions drawn from placementSeed, and
// warmUpLeft_ counts the warm-up frames down from warmUpFrames.
FullLoadPlay::FullLoadPlay(const Settings& settings)
    : settings_(settings),
      placer_(SpacedHousePositions(settings.houses, settings.placementSeed)),
      warmUpLeft_(settings.warmUpFrames) {}

// Only the first reason is kept; a later call still moves the play to Done.
void FullLoadPlay::Fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  phase_ = Phase::Done;
}

int FullLoadPlay::Next(ProgramDriver& driver) {
  switch (phase_) {
    case Phase::Placing:
      // Frame() is 0 only on the first call, so the clock and the measuring-only renderer are set
      // once.
      if (driver.Frame() == 0) {
        backend::UseManualClock(PLACING_SECONDS);
        ProgramDriver::MeasureToursOnly(true);
      }
      // Up to four placing frames per house: 200 houses may take at most 800 frames before the
      // placer reports an error.
      if (placer_.Next(settings_.houses, 4 * settings_.houses)) return 1;
      if (!placer_.Error().empty()) {
        Fail(placer_.Error());
        return 0;
      }
      // Placing is done: the pointer goes to its rest spot and F is pressed once and held, and the
      // warm-up starts within this same call.
      backend::UseManualClock(PLAYING_SECONDS);
      backend::InjectMouseMove(REST_X, REST_Y);
      backend::InjectKey(KEY_F, true);
      phase_ = Phase::WarmingUp;
      [[fallthrough]];
    case Phase::WarmingUp:
      // With warmUpFrames 60 and drawnWarmUpFrames 5, drawing resumes when 5 frames are left, so
      // the frames counted 5, 4, 3, 2 and 1 are drawn.
      if (warmUpLeft_ == settings_.drawnWarmUpFrames) ProgramDriver::MeasureToursOnly(false);
      if (warmUpLeft_ == 1) BeforeLastWarmUpFrame();
      // This is a post-decrement, so 60 gives 60 frames. The call that finds 0 leaves -1, so
      // AfterFrame's zero check fires only after the last warm-up frame.
      if (warmUpLeft_-- > 0) return 1;
      if (ProgramDriver::HouseCount() != settings_.houses ||
          ProgramDriver::CandidateCount() != FULL_POPULATION || LogoObject) {
        Fail("the program reached " + std::to_string(ProgramDriver::HouseCount()) + " houses and " +
             std::to_string(ProgramDriver::CandidateCount()) + " candidates" +
             (LogoObject ? " with the logo still up" : ""));
        return 0;
      }
      Loaded();
      phase_ = Phase::Measuring;
      [[fallthrough]];
    case Phase::Measuring:
      // MeasuredFrame is asked before every measured frame, and one frame runs for each true.
      if (!MeasuredFrame()) {
        phase_ = Phase::Done;
        return 0;
      }
      return 1;
    case Phase::Done:
      return 0;
  }
  return 0;
}

// The phase seen here is the one Next left for the frame just run.
void FullLoadPlay::AfterFrame(ProgramDriver&) {
  if (phase_ == Phase::Measuring) AfterMeasuredFrame();
  if (phase_ == Phase::WarmingUp && warmUpLeft_ == 0) AfterLastWarmUpFrame();
}

// The program brought to its worst case as a user brings it, for the
// benchmarks of the frame: 200 houses placed with the left button (one a
// frame, the tours only measured), then F held with the pointer resting on
// the map until the population has grown to 45 and the logo is gone. The
// benchmark then takes over the frames (MeasuredFrame).
#pragma once

#include <cstdint>
#include <string>

#include "app/config.h"
#include "scenarios/program_driver.h"

// Where the pointer rests at full load: on the map, away from the panels,
// the links and the help label.
inline constexpr float REST_X = 700.0f, REST_Y = 600.0f;

class FullLoadPlay : public ProgramDriver::Play {
 public:
  struct Settings {
    int houses = MAX_BUILDINGS;
    uint32_t placementSeed = 7;  // of the house positions
    // With F held the first Evolve takes the 15 start candidates to 45.
    int warmUpFrames = 60;
    // The last warm-up frames are drawn as the program draws them; the
    // ones before only measure the tours.
    int drawnWarmUpFrames = 5;
  };
  explicit FullLoadPlay(const Settings& settings);

  int Next(ProgramDriver& driver) final;
  void AfterFrame(ProgramDriver& driver) final;

  // Empty unless the run failed; a failure ends it.
  const std::string& Error() const { return error_; }
  // The load was reached and the benchmark's frames have run.
  bool Finished() const { return phase_ == Phase::Done && error_.empty(); }

 protected:
  // Before the last warm-up frame, and after it (the benchmark may read it
  // back, for example).
  virtual void BeforeLastWarmUpFrame() {}
  virtual void AfterLastWarmUpFrame() {}
  // Once at full load, before the first measured frame.
  virtual void Loaded() {}
  // Before each measured frame: false when the benchmark has had enough.
  virtual bool MeasuredFrame() = 0;
  virtual void AfterMeasuredFrame() {}
  void Fail(const std::string& why);

 private:
  enum class Phase { Placing, WarmingUp, Measuring, Done };
  Settings settings_;
  HousePlacer placer_;
  Phase phase_ = Phase::Placing;
  int warmUpLeft_ = 0;
  std::string error_;
};

// The frame loop: one pass at a time (FrameLoop::Pass: the frame's input,
// the frame and render callbacks, the hooks), repeated by the platform's
// driver (platform::DriveFrames) for System_Start and backend::RunFrames.
// How long a frame lasts and when the next is due is the clock's: the real
// one, or the manual one of tools and tests.
#pragma once

#include <chrono>

#include "engine/sdl/platform.h"

using FrameTime = std::chrono::steady_clock::time_point;

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The clock takes over, or the loop resumes after a pause: the next
  // frame is due at once and counts as one nominal frame.
  virtual void Restart(FrameTime now) = 0;
  // A run of the loop begins at `now`: the pacing counts from there.
  virtual void BeginRun(FrameTime now) = 0;
  // Timer_GetDelta for the frame that starts at `now`.
  virtual float StartFrame(FrameTime now) = 0;
  // After a frame, at `now`: when the next frame is due.
  virtual FrameTime NextFrameAt(FrameTime now) = 0;
  // True when the loop waits instead of running frames while the window
  // is in the background (unless the program asked to run on).
  virtual bool PausesInBackground() const = 0;
};

// Real time: a frame's delta is the time since the previous frame started,
// and frames are due at the frame rate. After a stall (a message box, a
// slow frame) the pacing starts afresh instead of rushing frames to catch
// up.
class RealClock : public FrameClock {
 public:
  // Frames per second: at most 1000; 0 or less means 60, the engine's
  // default.
  void SetRate(int fps);
  void Restart(FrameTime now) override;
  void BeginRun(FrameTime now) override;
  float StartFrame(FrameTime now) override;
  FrameTime NextFrameAt(FrameTime now) override;
  bool PausesInBackground() const override { return true; }

 private:
  std::chrono::steady_clock::duration period_{};
  float nominal_ = 0.0f;
  bool started_ = false;  // a frame ran since the last restart
  FrameTime lastStart_{}, deadline_{};
};

// Made-up time: every frame lasts exactly the set seconds, the next one is
// due at once, and the loop never sleeps or pauses.
class ManualClock : public FrameClock {
 public:
  void SetSeconds(float seconds) { seconds_ = seconds; }
  void Restart(FrameTime) override {}
  void BeginRun(FrameTime) override {}
  float StartFrame(FrameTime) override { return seconds_; }
  FrameTime NextFrameAt(FrameTime now) override { return now; }
  bool PausesInBackground() const override { return false; }

 private:
  float seconds_ = 0.0f;
};

class FrameLoop : public platform::FrameRun {
 public:
  // For a new window: frame 0, no delta yet, focused, no close asked for,
  // and the clock starts afresh.
  void Reset();
  // Starts a run of at most `limit` frames (0: until the loop ends).
  void BeginRun(int limit);
  // One pass: the before-frame hook, the frame's input, then one frame
  // (or, paused in the background, a wait for the window's events of up
  // to 0.1 s). False once the run is over: the limit reached, the hook
  // said so, the window closed or the frame callback ended it.
  bool Pass() override;
  FrameTime NextPassAt() const override { return nextPass_; }

  long long FramesRun() const { return ran_; }
  // The frame callback or the user (a close, a request from outside)
  // ended the run.
  bool Ended() const { return ended_; }
  float Delta() const { return delta_; }

 private:
  void CollectInput();
  FrameClock& ClockFor(FrameTime now);

  RealClock real_;
  ManualClock manual_;
  FrameClock* clock_ = nullptr;  // the one the last pass used

  long long frameIndex_ = 0;  // 64 bits: a program may run for years
  float delta_ = 0.0f;
  bool closeRequested_ = false;
  bool focused_ = true;

  int limit_ = 0;
  long long ran_ = 0;
  bool ended_ = false;
  FrameTime nextPass_{};
};

// Runs up to `count` frames (0: until the loop ends) through the
// platform's driver; returns the number run, *ended set when the frame
// callback or the user ended the loop. Needs an open window and a frame
// callback, otherwise runs none.
int RunFrameLoop(int count, bool* ended);

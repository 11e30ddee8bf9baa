// The frame loop and its two clocks (see frame_loop.h).
#include "engine/sdl/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

#include "engine/sdl/backend.h"

namespace {
using Clock = std::chrono::steady_clock;
// How long a pass paused in the background waits for the window's events.
constexpr int PAUSED_WAIT_MS = 100;
}  // namespace

// ---- The real clock ---------------------------------------------------------

void RealClock::SetRate(int fps) {
  fps = fps > 0 ? std::min(fps, 1000) : 60;
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  nominal_ = 1.0f / static_cast<float>(fps);
}

void RealClock::Restart(FrameTime now) {
  started_ = false;
  deadline_ = now;
}

void RealClock::BeginRun(FrameTime now) {
  deadline_ = now;
}

float RealClock::StartFrame(FrameTime now) {
  const float delta = started_ ? std::chrono::duration<float>(now - lastStart_).count() : nominal_;
  lastStart_ = now;
  started_ = true;
  return delta;
}

FrameTime RealClock::NextFrameAt(FrameTime now) {
  deadline_ += period_;
  if (now > deadline_ + period_) deadline_ = now;
  return deadline_;
}

// ---- The loop ---------------------------------------------------------------

void FrameLoop::Reset() {
  clock_ = nullptr;
  frameIndex_ = 0;
  delta_ = 0.0f;
  closeRequested_ = false;
  focused_ = true;
}

void FrameLoop::BeginRun(int limit) {
  const FrameTime now = Clock::now();
  real_.SetRate(TheBackend().states.fps);
  if (clock_) clock_->BeginRun(now);
  limit_ = limit > 0 ? limit : 0;
  ran_ = 0;
  ended_ = false;
  closeRequested_ = false;
  nextPass_ = now;
}

// This frame's input: SDL's events, then the injected ones.
void FrameLoop::CollectInput() {
  Backend& b = TheBackend();
  b.input.BeginFrame();
  // A request from outside to end, or the window destroyed from outside,
  // ends the loop like a close.
  if (platform::EndRequested()) closeRequested_ = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closeRequested_ = true;
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          b.renderer.Invalidate();  // the window needs its frame again
          break;
        default:
          break;
      }
    }
    b.input.HandleEvent(e);
  }
  b.input.ApplyInjected();
}

// The manual clock while the controls set one, else the real clock; a
// clock that takes over starts afresh.
FrameClock& FrameLoop::ClockFor(FrameTime now) {
  const float manual = Controls().manualDelta;
  manual_.SetSeconds(manual);
  FrameClock* wanted = manual > 0.0f ? static_cast<FrameClock*>(&manual_) : &real_;
  if (wanted != clock_) {
    clock_ = wanted;
    clock_->Restart(now);
  }
  return *clock_;
}

bool FrameLoop::Pass() {
  Backend& b = TheBackend();
  // The frame callback may shut the engine down or take itself away.
  if (!b.window || !b.states.frameFunc) return false;
  if (limit_ > 0 && ran_ >= limit_) return false;
  if (Controls().beforeFrame && !Controls().beforeFrame(frameIndex_)) return false;
  CollectInput();
  if (closeRequested_) {
    ended_ = true;
    return false;
  }
  const FrameTime now = Clock::now();
  FrameClock& clock = ClockFor(now);
  if (clock.PausesInBackground() && !b.states.dontSuspend && !focused_) {
    // Paused while in the background: wait for the window to come back.
    SDL_WaitEventTimeout(nullptr, PAUSED_WAIT_MS);
    nextPass_ = Clock::now();
    clock.Restart(nextPass_);
    return true;
  }
  delta_ = clock.StartFrame(now);

  const bool stop = b.states.frameFunc();
  if (!stop && b.states.renderFunc) b.states.renderFunc();
  if (Controls().afterFrame) Controls().afterFrame(frameIndex_);
  ++frameIndex_;
  ++ran_;
  if (stop) {
    ended_ = true;
    return false;
  }
  nextPass_ = clock.NextFrameAt(Clock::now());
  return true;
}

int RunFrameLoop(int count, bool* ended) {
  Backend& b = TheBackend();
  if (ended) *ended = false;
  if (!b.window || !b.states.frameFunc) return 0;
  b.loop.BeginRun(count);
  platform::DriveFrames(b.loop);
  if (ended) *ended = b.loop.Ended();
  return static_cast<int>(std::min<long long>(b.loop.FramesRun(), INT_MAX));
}

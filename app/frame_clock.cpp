// Advancing the frame clock and keeping it small. Why the subtraction is
// exact: after the move FrameClock lies in [2^17, 3 * 2^16), and a value
// that moves back by a multiple of 2^16 into [0, 2^18) keeps every bit it
// had, since the floats there are spaced no wider than the value's own. The
// hold-offs added to the clock later (17.5, 8.75 and 17.5 / 3 units) then
// round exactly as they did when the clock first passed 2^17.
#include "app/frame_clock.h"

#include <cmath>

#include "app/config.h"

void AdvanceFrameClock(float delta) {
  const float units = delta / FRAME_TIME;
  if (std::isfinite(units)) FrameClock = FrameClock + units;
  RebaseFrameClock();
}

void RebaseFrameClock() {
  if (!(FrameClock >= FRAME_CLOCK_LIMIT)) return;
  // In double, where these products and differences are exact; the results
  // fit a float exactly (see above).
  const double step = FRAME_CLOCK_STEP;
  const double shift = step * (std::floor(FrameClock / step) - 2.0);
  FrameClock = static_cast<float>(FrameClock - shift);
  const double next = NextInputTime - shift;
  NextInputTime = next < 0.0 ? 0.0f : static_cast<float>(next);
}

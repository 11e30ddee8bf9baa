// The frame clock: FrameClock advances by each frame's time in frame units.
// A float clock that only grows would lose its fractions after hours and
// stop altogether at 2^24 units (93 hours), leaving every hold-off unable to
// run out. So once the clock is large, FrameClock and NextInputTime move back
// together by a whole number of FRAME_CLOCK_STEP units: both subtractions are
// exact, so every comparison of the two gives the answer it gave before, and
// the clock stays in the range [2^17, 3 * 2^16), where it counts in steps of
// 1/64 unit.
#pragma once

// The clock moves back once it reaches this many frame units (3 * 2^16,
// about 65.5 minutes): before that it is exactly the frame units since the
// last ClearAll, as it always was.
inline constexpr float FRAME_CLOCK_LIMIT = 196608.0f;
// It moves back by a multiple of this (2^16 units, about 21.8 minutes), to
// no less than 2^17 units, far above the logo's 200-unit wait.
inline constexpr float FRAME_CLOCK_STEP = 65536.0f;

// FrameClock grows by delta / FRAME_TIME (a step too large for a float is
// not taken), then RebaseFrameClock.
void AdvanceFrameClock(float delta);
// When FrameClock >= FRAME_CLOCK_LIMIT, moves FrameClock and NextInputTime
// back by the same multiple of FRAME_CLOCK_STEP. A hold-off that ran out so
// long ago that it would go below 0 becomes 0, the value nothing is held off
// by, as after ClearAll.
void RebaseFrameClock();

// The frame enlarged by a whole factor for a window of that many times its
// size (a desktop at scale 2): every frame pixel becomes a factor x factor
// square, as SDL's nearest-neighbour scaling makes it, without SDL's
// per-pixel stretch and its clear of the whole window first (the frame at
// scale 2 took a third of its time after this, bench/README.md).
#pragma once

#include <cstdint>

#include "engine/sdl/line_blend.h"

// Writes the frame, `factor` (1 or more) times enlarged, to `out`: factor x
// the frame's width and height in pixels, `outPitch` pixels from one row to
// the next.
void UpscaleFrame(const PixelFrame& frame, int factor, uint32_t* out, long long outPitch);

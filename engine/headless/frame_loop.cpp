// The headless frame loop. Nobody watches the frames, so they run back to
// back: each lasts the manual clock's seconds, or else the frame rate's
// period, and the loop never sleeps.
#include <algorithm>
#include <climits>

#include "engine/headless/headless.h"

float NominalFrameSeconds(const HeadlessStates& states) {
  const int fps = states.fps > 0 ? std::min(states.fps, 1000) : 60;
  return 1.0f / static_cast<float>(fps);
}

int RunHeadlessFrames(int count, bool* ended) {
  Headless& h = TheHeadless();
  if (ended) *ended = false;
  if (!h.initiated || !h.states.frameFunc) return 0;
  long long ran = 0;
  h.closeRequested = false;
  for (;;) {
    if (count > 0 && ran >= count) break;
    if (Controls().beforeFrame && !Controls().beforeFrame(h.frameIndex)) break;
    h.input.BeginFrame();
    h.input.ApplyInjected();
    if (h.closeRequested) {
      if (ended) *ended = true;
      break;
    }
    h.delta =
        Controls().manualDelta > 0.0f ? Controls().manualDelta : NominalFrameSeconds(h.states);
    const bool stop = h.states.frameFunc();
    if (!stop && h.states.renderFunc) h.states.renderFunc();
    if (Controls().afterFrame) Controls().afterFrame(h.frameIndex);
    ++h.frameIndex;
    ++ran;
    if (stop) {
      if (ended) *ended = true;
      break;
    }
  }
  return static_cast<int>(std::min<long long>(ran, INT_MAX));
}

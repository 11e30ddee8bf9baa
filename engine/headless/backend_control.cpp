// The backend controls on the headless backend's own parts (see
// backend_control.h; the others are engine/common's, shared_controls.h).
// Those about a window or its pixels have nothing to act on here.
#include "engine/common/backend_control.h"

#include "engine/headless/headless.h"

namespace backend {

void SetVideoDriver(const std::string&) {}
void SetRendererChoice(RendererChoice) {}
bool UsesSoftwareFrame() {
  return false;
}
std::string RendererDescription() {
  return "none (headless: drawing is counted, not drawn)";
}
bool WindowPixelSize(int*, int*) {
  return false;
}

int RunFrames(int count, bool* ended) {
  if (ended) *ended = false;
  if (count <= 0) return 0;
  return RunHeadlessFrames(count, ended);
}

void InjectWindowClose() {
  if (TheHeadless().initiated) TheHeadless().closeRequested = true;
}

void SetFrameCapture(bool) {}
bool ReadFrame(std::vector<uint32_t>*, int*, int*) {
  return false;
}

void SetSkipUnchangedFrames(bool) {}
long long FramesShown() {
  return TheHeadless().counts.scenesEnded;
}
long long FramesSkipped() {
  return 0;
}

double DriverCpuSeconds() {
  return 0.0;
}

}  // namespace backend

EngineInput& ControlledInput() {
  return TheHeadless().input;
}

void ResetOwnControls() {
  EngineResources().SetDirectory("");
}

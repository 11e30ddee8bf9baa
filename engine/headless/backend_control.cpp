// The backend controls on the headless backend (see backend_control.h).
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
void SetResourceDirectory(const std::string& directory) {
  TheHeadless().resources.SetDirectory(directory);
}

void UseManualClock(float seconds) {
  TheHeadless().controls.manualDelta = seconds > 0.0f ? seconds : 0.0f;
}

void SetBeforeFrameHook(BeforeFrameHook hook) {
  TheHeadless().controls.beforeFrame = std::move(hook);
}
void SetAfterFrameHook(AfterFrameHook hook) {
  TheHeadless().controls.afterFrame = std::move(hook);
}
void SetFrameLimit(int frames) {
  TheHeadless().controls.frameLimit = frames > 0 ? frames : 0;
}

int RunFrames(int count, bool* ended) {
  if (ended) *ended = false;
  if (count <= 0) return 0;
  return RunHeadlessFrames(count, ended);
}

void InjectMouseMove(float x, float y) {
  TheHeadless().input.Queue({EngineInput::Injected::MOVE, 0, x, y});
}
void InjectKey(int key, bool down) {
  TheHeadless().input.Queue(
      {down ? EngineInput::Injected::KEY_DOWN : EngineInput::Injected::KEY_UP, key, 0, 0});
}
void InjectClick(int key) {
  InjectKey(key, true);
  InjectKey(key, false);
}
void InjectMouseOver(bool over) {
  TheHeadless().input.Queue(
      {over ? EngineInput::Injected::OVER : EngineInput::Injected::OUT, 0, 0, 0});
}
void InjectWindowClose() {
  if (TheHeadless().initiated) TheHeadless().closeRequested = true;
}

void SetMessageBoxHook(MessageBoxHook hook) {
  TheHeadless().controls.messageBox = std::move(hook);
}
void SetProgramStarterHook(ProgramStarterHook hook) {
  TheHeadless().controls.programStarter = std::move(hook);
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

void ResetControls() {
  Headless& h = TheHeadless();
  h.controls = HeadlessControls();
  h.resources.SetDirectory("");
  h.input.DropInjected();
}

}  // namespace backend

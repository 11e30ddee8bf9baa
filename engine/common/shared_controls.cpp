// The backend controls every backend keeps alike (see shared_controls.h).
#include "engine/common/shared_controls.h"

SharedControls& Controls() {
  // Never destroyed, like the backends' state: hooks may be asked for
  // during static clean-up.
  static SharedControls* controls = new SharedControls();
  return *controls;
}

namespace backend {

void UseManualClock(float seconds) {
  // Zero and negative values both mean the backend's own clock.
  Controls().manualDelta = seconds > 0.0f ? seconds : 0.0f;
}

void SetBeforeFrameHook(BeforeFrameHook hook) {
  Controls().beforeFrame = std::move(hook);
}
void SetAfterFrameHook(AfterFrameHook hook) {
  Controls().afterFrame = std::move(hook);
}
void SetFrameLimit(int frames) {
  // A negative limit is stored as 0, meaning no limit.
  Controls().frameLimit = frames > 0 ? frames : 0;
}

void InjectMouseMove(float x, float y) {
  ControlledInput().Queue({EngineInput::Injected::MOVE, 0, x, y});
}
void InjectKey(int key, bool down) {
  ControlledInput().Queue(
      {down ? EngineInput::Injected::KEY_DOWN : EngineInput::Injected::KEY_UP, key, 0, 0});
}
// Both events land in the same queue and are applied in order in one frame. That frame's key is
// therefore `key`, while the key ends the frame not held.
void InjectClick(int key) {
  InjectKey(key, true);
  InjectKey(key, false);
}
void InjectMouseOver(bool over) {
  ControlledInput().Queue(
      {over ? EngineInput::Injected::OVER : EngineInput::Injected::OUT, 0, 0, 0});
}

void SetMessageBoxHook(MessageBoxHook hook) {
  Controls().messageBox = std::move(hook);
}
void SetProgramStarterHook(ProgramStarterHook hook) {
  Controls().programStarter = std::move(hook);
}

void ResetControls() {
  // A fresh SharedControls drops every hook and puts the clock and the frame limit back to 0.
  // Queued input and the backend's own settings are reset after it.
  Controls() = SharedControls();
  ControlledInput().DropInjected();
  ResetOwnControls();
}

}  // namespace backend

// Driving the real program through the backend's hooks (see
// program_driver.h). RunProgram is called once; everything else happens in
// the hooks, between frames.
#include "scenarios/program_driver.h"

#include <string>

#include "app/config.h"
#include "app/frame.h"
#include "app/program.h"
#include "solver/world.h"
#include "util/random.h"

namespace {

// OS_StartProgram's success: the program is told its page opened.
constexpr unsigned START_ACCEPTED = 33;
// Returned to the program as the button pressed for every recorded box.
constexpr int BOX_OK = 1;

// CollectObjects counts the selectable objects whose names start with `name`; it also replaces the
// scene's result list.
int CountOf(const char* name) {
  return MainScene ? MainScene->CollectObjects(name, false, nullptr) : 0;
}

// Returning false presumably reports that nothing was rendered this frame.
bool RenderMeasuringOnly() {
  // The lines go nowhere: the next Gfx_BeginScene drops them, as a frame
  // that is never ended is dropped.
  if (Engine && Engine->Gfx_BeginScene(0)) DrawTours();
  return false;
}

}  // namespace

// The per-run state is reset here, so one driver can run several plays in turn.
bool ProgramDriver::Run(Play& play) {
  play_ = &play;
  active_ = this;
  record_ = RunRecord();
  frame_ = 0;
  framesLeft_ = 0;
  loopReached_ = false;
  ended_ = false;

  // The controls are reset both before and after, so one run's hooks and clock do not carry into
  // the next.
  backend::ResetControls();
  backend::SetVideoDriver(setup_.videoDriver);
  backend::SetRendererChoice(setup_.renderer);
  backend::SetResourceDirectory(setup_.resourceDirectory);
  backend::UseManualClock(setup_.frameSeconds);
  backend::SetFrameCapture(setup_.captureFrames);
  backend::SetSkipUnchangedFrames(setup_.skipUnchangedFrames);
  if (setup_.dismissMessageBoxes)
    backend::SetMessageBoxHook(
        [this](const std::string& text, const std::string& caption, unsigned flags) {
          // Each box is tagged with the frame that was running when it appeared.
          record_.boxes.push_back({static_cast<int>(frame_), text, caption, flags});
          return BOX_OK;
        });
  // Nothing is started from a driven run; what was asked is recorded.
  backend::SetProgramStarterHook([this](const backend::StartRequest& request) {
    record_.starts.push_back({static_cast<int>(frame_), request.commandLine});
    return START_ACCEPTED;
  });
  backend::SetBeforeFrameHook([this](long long frame) { return BeforeFrame(frame); });
  backend::SetAfterFrameHook([this](long long frame) { AfterFrameDone(frame); });

  // This call returns only once the program's frame loop has ended.
  RunProgram();

  backend::ResetControls();
  active_ = nullptr;
  play_ = nullptr;
  return loopReached_;
}

// This is static because the engine takes a plain function; it reaches the running driver through
// active_.
bool ProgramDriver::WatchedFrameUpdate() {
  const bool end = FrameUpdate();
  if (end && active_) active_->record_.quit = true;
  return end;
}

bool ProgramDriver::BeforeFrame(long long frame) {
  frame_ = frame;
  // On the first frame the random source is seeded before the program's frame function first runs,
  // and that function is swapped for the watched one.
  if (!loopReached_) {
    loopReached_ = true;
    if (setup_.seed) SeedRandom(*setup_.seed);
    // The real frame callback, watched for the Ouit that ends the loop.
    Engine->System_SetState(STATE_FRAME_FUNC, &ProgramDriver::WatchedFrameUpdate);
  }
  // Frames still owed from the last Next run without asking the play again.
  if (framesLeft_ > 0) {
    --framesLeft_;
    return true;
  }
  if (ended_) return false;
  const int frames = play_->Next(*this);
  if (frames <= 0) {
    ended_ = true;
    return false;
  }
  // This frame is one of those asked for: Next returning 10 runs this frame and leaves 9.
  // UNTIL_THE_END is kept whole and only counts down from INT_MAX.
  framesLeft_ = frames == UNTIL_THE_END ? UNTIL_THE_END : frames - 1;
  return true;
}

void ProgramDriver::AfterFrameDone(long long frame) {
  frame_ = frame;
  // Frames are counted from 0, so after frame 0 one frame has run.
  record_.frames = static_cast<int>(frame + 1);
  record_.seconds += Engine->Timer_GetDelta();
  play_->AfterFrame(*this);
  // ProgramQuit comes after AfterFrame, and zeroing framesLeft_ stops any owed frames from being
  // counted.
  if (!record_.quit) return;
  // Ouit ended the loop; the state lives until RunProgram returns.
  play_->ProgramQuit(*this);
  framesLeft_ = 0;
}

int ProgramDriver::HouseCount() {
  return CountOf("qbuilding");
}

int ProgramDriver::CandidateCount() {
  return CountOf("qpath");
}

// The first result of the collection has its owner entry's id looked up as an item of the
// candidate panel. The item's bounds are panel-relative, so the panel's position is added.
bool ProgramDriver::FirstLabelCentre(float* x, float* y) {
  if (CandidateCount() < 1) return false;
  const TARN_OBJECT* object = MainScene->GetResult(0);
  const auto* entry = object ? static_cast<const QPATHDATA*>(object->owner) : nullptr;
  const TARNGUI_ITEM* item =
      entry ? CandidatePanel.FindItem(std::to_string(entry->id).c_str()) : nullptr;
  if (!item) return false;
  *x = CandidatePanel.x + (item->bounds.x1 + item->bounds.x2) * 0.5f;
  *y = CandidatePanel.y + (item->bounds.y1 + item->bounds.y2) * 0.5f;
  return true;
}

// Without an engine this does nothing.
void ProgramDriver::MeasureToursOnly(bool on) {
  if (Engine) Engine->System_SetState(STATE_RENDER_FUNC, on ? &RenderMeasuringOnly : &FrameRender);
}

bool HousePlacer::Next(int target, int frameLimit) {
  const int houses = ProgramDriver::HouseCount();
  // Once the target stands or an error is set, the button is released and every later call returns
  // false.
  if (houses >= target || !error_.empty()) {
    if (holding_) backend::InjectKey(KEY_LBUTTON, false);
    holding_ = false;
    return false;
  }
  // The standing house count selects the next position. If a frame placed nothing, the same
  // position is tried again, and frames_ counts each such attempt.
  if (++frames_ > frameLimit || houses >= static_cast<int>(positions_.size())) {
    error_ = "only " + std::to_string(houses) + " of " + std::to_string(target) +
             " houses could be placed";
    if (holding_) backend::InjectKey(KEY_LBUTTON, false);
    holding_ = false;
    return false;
  }
  // The button is pressed only once and stays held; later frames only move the pointer.
  if (!holding_) backend::InjectKey(KEY_LBUTTON, true);
  holding_ = true;
  const auto [x, y] = positions_[static_cast<size_t>(houses)];
  backend::InjectMouseMove(x, y);
  return true;
}

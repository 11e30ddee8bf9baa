// The engine's input state (see engine_input.h).
#include "engine/common/engine_input.h"

void EngineInput::ApplyInjected() {
  for (const Injected& e : injected_) {
    switch (e.kind) {
      case Injected::MOVE:
        SetMouse(e.x, e.y);
        break;
      case Injected::KEY_DOWN:
        Down(e.key);
        break;
      case Injected::KEY_UP:
        Up(e.key);
        break;
      case Injected::OVER:
        over_ = true;
        break;
      case Injected::OUT:
        over_ = false;
        break;
    }
  }
  injected_.clear();
}

void EngineInput::Down(int key) {
  if (key <= 0 || key >= 256) return;
  held_[key] = true;
  // The first key of the frame is the frame's key; a quick press and
  // release inside one frame still counts.
  if (frameKey_ == 0) frameKey_ = key;
}

void EngineInput::Up(int key) {
  if (key > 0 && key < 256) held_[key] = false;
}

void EngineInput::SetHeld(const std::vector<int>& keys) {
  held_.reset();
  for (int key : keys)
    if (key > 0 && key < 256) held_[key] = true;
}

void EngineInput::Reset() {
  held_.reset();
  frameKey_ = 0;
  mouseX_ = mouseY_ = 0;
  over_ = false;
  injected_.clear();
}

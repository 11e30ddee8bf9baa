// The engine's input as the program reads it in a frame, whatever device it
// came from: the pointer, whether it is over the drawing area, the held keys
// and buttons (key codes of gfx/engine.h) and the key that went down this
// frame; and the input tools and tests inject, applied in the order given
// when a frame collects its input. A backend feeds its devices' events in
// through Down, Up, SetMouse and SetOver.
#pragma once

#include <bitset>
#include <vector>

class EngineInput {
 public:
  struct Injected {
    enum Kind { MOVE, KEY_DOWN, KEY_UP, OVER, OUT } kind;
    int key;
    float x, y;
  };

  // Starts a frame: forgets the previous frame's key.
  void BeginFrame() { frameKey_ = 0; }
  void Queue(const Injected& event) { injected_.push_back(event); }
  // Applies the injected input queued since the last call.
  void ApplyInjected();
  void DropInjected() { injected_.clear(); }

  // A key or button goes down (the first of a frame is the frame's key) or
  // up. Codes outside 1..255 are ignored.
  void Down(int key);
  void Up(int key);
  // Held keys become the given ones, without a frame key: what a device
  // shows after something else (a modal box) had the input.
  void SetHeld(const std::vector<int>& keys);

  void SetMouse(float x, float y) {
    mouseX_ = x;
    mouseY_ = y;
  }
  void SetOver(bool over) { over_ = over; }
  // Nothing held, no frame key, the pointer at (0, 0) and not over, nothing
  // queued.
  void Reset();

  float MouseX() const { return mouseX_; }
  float MouseY() const { return mouseY_; }
  bool Over() const { return over_; }
  bool Held(int key) const { return key > 0 && key < 256 && held_[key]; }
  int FrameKey() const { return frameKey_; }

 private:
  std::bitset<256> held_;
  int frameKey_ = 0;
  float mouseX_ = 0, mouseY_ = 0;
  bool over_ = false;
  std::vector<Injected> injected_;
};

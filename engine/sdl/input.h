// The engine's input from SDL: key codes of SDL's keys and buttons, and the
// input state fed from SDL events, one frame at a time.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "engine/common/engine_input.h"

// The key code (gfx/engine.h) of an SDL key, from its symbol in the active
// layout when that is a key the engine knows (a Latin letter, a digit, a
// named key), otherwise from its position (the F key of a Russian layout is
// F); 0 for keys the engine does not report.
int KeyCodeFromSdl(SDL_Keycode symbol, SDL_Scancode position);
// The key code of an SDL mouse button, 0 for others.
int KeyCodeFromSdlButton(Uint8 button);

// The engine's input fed from SDL events (and injected input, EngineInput).
class InputState : public EngineInput {
 public:
  // Applies one SDL event (mouse coordinates already in logical units, as
  // the renderer delivers them).
  void HandleEvent(const SDL_Event& event);

  // Held keys and buttons become what the devices show now; key and button
  // events queued meanwhile are dropped (they went to a modal box).
  void ResyncWithDevice();
  void Reset();

 private:
  void KeyDown(const SDL_Keysym& key);
  void KeyUp(const SDL_Keysym& key);

  // The code each held key went down as, by position.
  std::array<uint8_t, SDL_NUM_SCANCODES> pressedAs_{};
};

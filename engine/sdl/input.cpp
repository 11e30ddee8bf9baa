// Input from SDL events and injected input, in key codes of the engine.
#include "engine/sdl/input.h"

#include <vector>

#include "gfx/engine.h"

namespace {

// The code of a key's symbol in the active layout; 0 for symbols the engine
// has no code for (Cyrillic or Greek letters, punctuation, accented letters).
int KeyCodeFromSymbol(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return KEY_A + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return KEY_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return KEY_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE:
      return KEY_BACKSPACE;
    case SDLK_TAB:
      return KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KEY_ENTER;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return KEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
      return KEY_ALT;
    case SDLK_ESCAPE:
      return KEY_ESCAPE;
    case SDLK_SPACE:
      return KEY_SPACE;
    case SDLK_PAGEUP:
      return KEY_PGUP;
    case SDLK_PAGEDOWN:
      return KEY_PGDN;
    case SDLK_END:
      return KEY_END;
    case SDLK_HOME:
      return KEY_HOME;
    case SDLK_LEFT:
      return KEY_LEFT;
    case SDLK_UP:
      return KEY_UP;
    case SDLK_RIGHT:
      return KEY_RIGHT;
    case SDLK_DOWN:
      return KEY_DOWN;
    case SDLK_INSERT:
      return KEY_INSERT;
    case SDLK_DELETE:
      return KEY_DELETE;
    default:
      return 0;
  }
}

// The code of a key by its place on the keyboard, named as on a US layout.
int KeyCodeFromPosition(SDL_Scancode position) {
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z)
    return KEY_A + (position - SDL_SCANCODE_A);
  // SDL numbers the digit row 1 .. 9, 0.
  if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_9)
    return KEY_0 + 1 + (position - SDL_SCANCODE_1);
  if (position == SDL_SCANCODE_0) return KEY_0;
  if (position == SDL_SCANCODE_BACKSPACE) return KEY_BACKSPACE;
  return 0;
}

}  // namespace

int KeyCodeFromSdl(SDL_Keycode symbol, SDL_Scancode position) {
  // Latin letters by what they say (Dvorak's F is F); a key whose symbol has
  // no code by where it is, so that F works under a Russian or Greek layout
  // too, as the virtual-key codes the program was made for behave.
  if (const int code = KeyCodeFromSymbol(symbol)) return code;
  return KeyCodeFromPosition(position);
}

int KeyCodeFromSdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return KEY_LBUTTON;
    case SDL_BUTTON_RIGHT:
      return KEY_RBUTTON;
    case SDL_BUTTON_MIDDLE:
      return KEY_MBUTTON;
    default:
      return 0;
  }
}

void InputState::KeyDown(const SDL_Keysym& key) {
  const int code = KeyCodeFromSdl(key.sym, key.scancode);
  if (key.scancode >= 0 && key.scancode < SDL_NUM_SCANCODES)
    pressedAs_[key.scancode] = static_cast<uint8_t>(code);
  Down(code);
}

void InputState::KeyUp(const SDL_Keysym& key) {
  // The code it went down as: the layout may have changed while it was held.
  int code = KeyCodeFromSdl(key.sym, key.scancode);
  if (key.scancode >= 0 && key.scancode < SDL_NUM_SCANCODES && pressedAs_[key.scancode]) {
    code = pressedAs_[key.scancode];
    pressedAs_[key.scancode] = 0;
  }
  Up(code);
}

void InputState::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat) KeyDown(e.key.keysym);
      break;
    case SDL_KEYUP:
      KeyUp(e.key.keysym);
      break;
    case SDL_MOUSEMOTION:
      SetMouse(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      SetMouse(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Down(KeyCodeFromSdlButton(e.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      SetMouse(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Up(KeyCodeFromSdlButton(e.button.button));
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_ENTER) SetOver(true);
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) SetOver(false);
      break;
    default:
      break;
  }
}

void InputState::ResyncWithDevice() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
  SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
  pressedAs_.fill(0);
  std::vector<int> held;
  // The global state asks the display server, so a button released over
  // another window (the box) is seen as released.
  const Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
  for (Uint8 b : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_RIGHT), Uint8(SDL_BUTTON_MIDDLE)})
    if (buttons & SDL_BUTTON(b)) held.push_back(KeyCodeFromSdlButton(b));
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int sc = 0; keys && sc < count && sc < SDL_NUM_SCANCODES; ++sc) {
    if (!keys[sc]) continue;
    const auto position = static_cast<SDL_Scancode>(sc);
    const int key = KeyCodeFromSdl(SDL_GetKeyFromScancode(position), position);
    if (!key) continue;
    held.push_back(key);
    pressedAs_[sc] = static_cast<uint8_t>(key);
  }
  SetHeld(held);
}

void InputState::Reset() {
  EngineInput::Reset();
  pressedAs_.fill(0);
}

// The engine interface on SDL2: creation, the states, and forwarding to the
// parts that do the work: the window (window.cpp), the frame loop
// (frame_loop.cpp), input, textures and drawing. Resources come from
// engine/pack and System_Log from the log, as on every backend.
#include "gfx/engine.h"

#include <SDL.h>

#include <algorithm>

#include "engine/common/engine_references.h"
#include "engine/pack/image_file.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/log.h"
#include "engine/sdl/window.h"

namespace {

void ShutDown(Backend& b) {
  CloseWindow(b);
  b.input.Reset();
}

// The last reference is given back: the window closes, the packs are let
// go and the states start afresh for a later engine.
void ShutDownBackend() {
  Backend& b = TheBackend();
  ShutDown(b);
  EngineResources().DetachAll();
  b.states = EngineStates();
}

}  // namespace

Backend& TheBackend() {
  // Never destroyed: static objects of the program (sprites, fonts) give
  // their engine references back during static clean-up, in no order we
  // control, and must still find the backend there.
  static Backend* backend = new Backend();
  return *backend;
}

// ---- hgeCreate / Release --------------------------------------------------

hgeEngine* hgeCreate(int version) {
  return engine_references::Acquire(version);
}

void hgeEngine::Release() {
  engine_references::Release(this, ShutDownBackend);
}

// ---- States ---------------------------------------------------------------

void hgeEngine::System_SetState(EngineBoolState state, bool value) {
  EngineStates& s = TheBackend().states;
  switch (state) {
    case STATE_WINDOWED:
      s.windowed = value;
      break;
    case STATE_ZBUFFER:
      break;  // 2D drawing in call order; no depth buffer
    case STATE_TEXTURE_FILTER:
      s.textureFilter = value;
      break;
    case STATE_USE_SOUND:
      s.useSound = value;
      break;
    case STATE_DONT_SUSPEND:
      s.dontSuspend = value;
      break;
    case STATE_HIDE_MOUSE:
      s.hideMouse = value;
      if (TheBackend().window) SDL_ShowCursor(value ? SDL_DISABLE : SDL_ENABLE);
      break;
  }
}

void hgeEngine::System_SetState(EngineIntState state, int value) {
  EngineStates& s = TheBackend().states;
  switch (state) {
    case STATE_SCREEN_WIDTH:
      s.width = value;
      break;
    case STATE_SCREEN_HEIGHT:
      s.height = value;
      break;
    case STATE_SCREEN_BPP:
      break;  // always 32 bits
    case STATE_FPS:
      s.fps = value;
      break;
  }
}

void hgeEngine::System_SetState(EngineFuncState state, hgeCallback value) {
  EngineStates& s = TheBackend().states;
  if (state == STATE_FRAME_FUNC) s.frameFunc = value;
  if (state == STATE_RENDER_FUNC) s.renderFunc = value;
}

void hgeEngine::System_SetState(EngineTextState state, const char* value) {
  Backend& b = TheBackend();
  if (state != STATE_TITLE) return;
  b.states.title = value ? value : "";
  if (b.window) SDL_SetWindowTitle(b.window, b.states.title.c_str());
}

// ---- System ---------------------------------------------------------------

bool hgeEngine::System_Initiate() {
  Backend& b = TheBackend();
  if (b.window) return true;
  if (!OpenWindow(b)) return false;
  if (b.states.useSound && !b.soundWarned) {
    b.soundWarned = true;
    LogLine("Sound is not supported; the program runs silent");
  }
  b.loop.Reset();
  b.error.clear();
  return true;
}

const char* hgeEngine::System_GetErrorMessage() {
  return TheBackend().error.c_str();
}

bool hgeEngine::System_Start() {
  Backend& b = TheBackend();
  if (!b.window) {
    LogLine("System_Start: the engine is not initiated");
    return false;
  }
  if (!b.states.frameFunc) {
    LogLine("System_Start: no frame function");
    return false;
  }
  RunFrameLoop(Controls().frameLimit, nullptr);
  return true;
}

void hgeEngine::System_Shutdown() {
  ShutDown(TheBackend());
}

// ---- Textures -------------------------------------------------------------

HTEXTURE hgeEngine::Texture_Load(const char* filename, uint32_t size, bool) {
  Backend& b = TheBackend();
  if (!filename) return 0;
  if (!b.renderer.Ready()) {
    if (!b.textureLoadWarned) LogLine("Texture_Load: the engine is not initiated");
    b.textureLoadWarned = true;
    return 0;
  }
  HTEXTURE texture = 0;
  if (SDL_Surface* image = LoadImageFile(EngineResources(), filename, size)) {
    texture = b.renderer.AddTexture(image);
    SDL_FreeSurface(image);
  }
  return texture;
}

void hgeEngine::Texture_Free(HTEXTURE texture) {
  TheBackend().renderer.FreeTexture(texture);
}

int hgeEngine::Texture_GetWidth(HTEXTURE texture, bool) {
  int w = 0, h = 0;
  return TheBackend().renderer.TextureSize(texture, &w, &h) ? w : 0;
}

int hgeEngine::Texture_GetHeight(HTEXTURE texture, bool) {
  int w = 0, h = 0;
  return TheBackend().renderer.TextureSize(texture, &w, &h) ? h : 0;
}

// ---- Timer and input ------------------------------------------------------

float hgeEngine::Timer_GetDelta() {
  return TheBackend().loop.Delta();
}

void hgeEngine::Input_GetMousePos(float* x, float* y) {
  const Backend& b = TheBackend();
  float mx = b.input.MouseX(), my = b.input.MouseY();
  // While a button is held SDL keeps reporting the pointer beyond the window
  // (and the letterbox bands map outside the drawing area): report the
  // nearest point of the drawing area, so nothing is placed where it cannot
  // be seen or reached again.
  if (b.window && b.states.width > 0 && b.states.height > 0) {
    mx = std::clamp(mx, 0.0f, static_cast<float>(b.states.width - 1));
    my = std::clamp(my, 0.0f, static_cast<float>(b.states.height - 1));
  }
  if (x) *x = mx;
  if (y) *y = my;
}

bool hgeEngine::Input_IsMouseOver() {
  return TheBackend().input.Over();
}
bool hgeEngine::Input_GetKeyState(int key) {
  return TheBackend().input.Held(key);
}
int hgeEngine::Input_GetKey() {
  return TheBackend().input.FrameKey();
}

// ---- Drawing --------------------------------------------------------------

bool hgeEngine::Gfx_BeginScene(HTARGET target) {
  // The screen is the only target.
  if (target != 0 || !TheBackend().renderer.Ready()) return false;
  TheBackend().renderer.Begin();
  return true;
}

void hgeEngine::Gfx_EndScene() {
  TheBackend().renderer.Present();
}
void hgeEngine::Gfx_Clear(uint32_t colour) {
  TheBackend().renderer.Clear(colour);
}

void hgeEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t colour, float) {
  TheBackend().renderer.Line(x1, y1, x2, y2, colour);
}

void hgeEngine::Gfx_RenderQuad(const hgeQuad* quad) {
  if (quad) TheBackend().renderer.Quad(*quad);
}

// The engine interface with no window: the states, the frame loop's entry,
// textures decoded for their sizes only, the timer, injected input, and
// drawing counted instead of drawn. Resources come from engine/pack and
// System_Log from the log, as on the SDL backend.
#include "gfx/engine.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

#include "engine/common/engine_references.h"
#include "engine/headless/headless.h"
#include "engine/pack/image_file.h"
#include "engine/sdl/log.h"

namespace {

// Screen sizes outside this are not a drawing area the SDL backend can
// open; the headless one refuses them alike.
constexpr int MAX_SCREEN_SIDE = 16384;

void ShutDown(Headless& h) {
  if (h.initiated) StopImageDecoder();
  h.initiated = false;
  h.input.Reset();
}

// The last reference is given back: the packs are let go and the states
// start afresh for a later engine.
void ShutDownHeadless() {
  Headless& h = TheHeadless();
  ShutDown(h);
  EngineResources().DetachAll();
  h.states = HeadlessStates();
}

}  // namespace

Headless& TheHeadless() {
  // Never destroyed: static objects of the program give their engine
  // references back during static clean-up and must still find it.
  static Headless* headless = new Headless();
  return *headless;
}

// ---- hgeCreate / Release --------------------------------------------------

hgeEngine* hgeCreate(int version) {
  return engine_references::Acquire(version);
}

void hgeEngine::Release() {
  engine_references::Release(this, ShutDownHeadless);
}

// ---- States ---------------------------------------------------------------
// Only what a frame without a window depends on is kept: the drawing area
// (the pointer is clamped to it), the frame rate and the callbacks.

void hgeEngine::System_SetState(EngineBoolState, bool) {}

void hgeEngine::System_SetState(EngineIntState state, int value) {
  HeadlessStates& s = TheHeadless().states;
  if (state == STATE_SCREEN_WIDTH) s.width = value;
  if (state == STATE_SCREEN_HEIGHT) s.height = value;
  if (state == STATE_FPS) s.fps = value;
}

void hgeEngine::System_SetState(EngineFuncState state, hgeCallback value) {
  HeadlessStates& s = TheHeadless().states;
  if (state == STATE_FRAME_FUNC) s.frameFunc = value;
  if (state == STATE_RENDER_FUNC) s.renderFunc = value;
}

void hgeEngine::System_SetState(EngineTextState, const char*) {}

// ---- System ---------------------------------------------------------------

bool hgeEngine::System_Initiate() {
  Headless& h = TheHeadless();
  if (h.initiated) return true;
  const HeadlessStates& s = h.states;
  if (s.width <= 0 || s.height <= 0 || s.width > MAX_SCREEN_SIDE || s.height > MAX_SCREEN_SIDE) {
    h.error = "The screen size " + std::to_string(s.width) + " x " + std::to_string(s.height) +
              " cannot be shown";
    return false;
  }
  StartImageDecoder();
  h.initiated = true;
  h.input.Reset();
  // No pointer can leave a window that is not there.
  h.input.SetOver(true);
  h.counts = headless::DrawingCounts();
  h.closeRequested = false;
  h.frameIndex = 0;
  h.delta = 0.0f;
  h.error.clear();
  return true;
}

const char* hgeEngine::System_GetErrorMessage() {
  return TheHeadless().error.c_str();
}

bool hgeEngine::System_Start() {
  Headless& h = TheHeadless();
  if (!h.initiated) {
    LogLine("System_Start: the engine is not initiated");
    return false;
  }
  if (!h.states.frameFunc) {
    LogLine("System_Start: no frame function");
    return false;
  }
  RunHeadlessFrames(Controls().frameLimit, nullptr);
  return true;
}

void hgeEngine::System_Shutdown() {
  ShutDown(TheHeadless());
}

// ---- Textures -------------------------------------------------------------
// Decoded as the SDL backend decodes them, so that a file it cannot show
// fails here too; only the size is kept.

HTEXTURE hgeEngine::Texture_Load(const char* filename, uint32_t size, bool) {
  Headless& h = TheHeadless();
  if (!filename) return 0;
  if (!h.initiated) {
    if (!h.textureLoadWarned) LogLine("Texture_Load: the engine is not initiated");
    h.textureLoadWarned = true;
    return 0;
  }
  HTEXTURE texture = 0;
  if (SDL_Surface* image = LoadImageFile(EngineResources(), filename, size)) {
    h.textures.push_back({image->w, image->h, true});
    texture = static_cast<HTEXTURE>(h.textures.size());
    SDL_FreeSurface(image);
  }
  return texture;
}

namespace {
HeadlessTexture* LiveTexture(HTEXTURE texture) {
  std::vector<HeadlessTexture>& textures = TheHeadless().textures;
  if (texture == 0 || texture > textures.size()) return nullptr;
  HeadlessTexture& t = textures[texture - 1];
  return t.live ? &t : nullptr;
}
}  // namespace

void hgeEngine::Texture_Free(HTEXTURE texture) {
  if (HeadlessTexture* t = LiveTexture(texture)) t->live = false;
}

int hgeEngine::Texture_GetWidth(HTEXTURE texture, bool) {
  const HeadlessTexture* t = LiveTexture(texture);
  return t ? t->width : 0;
}

int hgeEngine::Texture_GetHeight(HTEXTURE texture, bool) {
  const HeadlessTexture* t = LiveTexture(texture);
  return t ? t->height : 0;
}

// ---- Timer and input ------------------------------------------------------

float hgeEngine::Timer_GetDelta() {
  return TheHeadless().delta;
}

void hgeEngine::Input_GetMousePos(float* x, float* y) {
  const Headless& h = TheHeadless();
  float mx = h.input.MouseX(), my = h.input.MouseY();
  // The nearest point of the drawing area, as the SDL backend reports it.
  if (h.initiated && h.states.width > 0 && h.states.height > 0) {
    mx = std::clamp(mx, 0.0f, static_cast<float>(h.states.width - 1));
    my = std::clamp(my, 0.0f, static_cast<float>(h.states.height - 1));
  }
  if (x) *x = mx;
  if (y) *y = my;
}

bool hgeEngine::Input_IsMouseOver() {
  return TheHeadless().input.Over();
}
bool hgeEngine::Input_GetKeyState(int key) {
  return TheHeadless().input.Held(key);
}
int hgeEngine::Input_GetKey() {
  return TheHeadless().input.FrameKey();
}

// ---- Drawing, counted -----------------------------------------------------

bool hgeEngine::Gfx_BeginScene(HTARGET target) {
  Headless& h = TheHeadless();
  // The screen is the only target.
  if (target != 0 || !h.initiated) return false;
  ++h.counts.scenesBegun;
  return true;
}

void hgeEngine::Gfx_EndScene() {
  ++TheHeadless().counts.scenesEnded;
}

void hgeEngine::Gfx_Clear(uint32_t) {
  ++TheHeadless().counts.clears;
}

void hgeEngine::Gfx_RenderLine(float, float, float, float, uint32_t, float) {
  ++TheHeadless().counts.lines;
}

void hgeEngine::Gfx_RenderQuad(const hgeQuad* quad) {
  if (quad) ++TheHeadless().counts.quads;
}

namespace headless {

DrawingCounts Drawing() {
  return TheHeadless().counts;
}

void ResetDrawingCounts() {
  TheHeadless().counts = DrawingCounts();
}

}  // namespace headless

// The backend controls for tools and tests (see backend_control.h) that act
// on the SDL backend's own parts; the others are engine/common's
// (shared_controls.h).
#include "engine/common/backend_control.h"

#include "engine/common/shared_controls.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/window.h"

namespace backend {

void SetVideoDriver(const std::string& driver) {
  TheBackend().controls.videoDriver = driver;
}
void SetRendererChoice(RendererChoice choice) {
  TheBackend().controls.rendererChoice = choice;
}
bool UsesSoftwareFrame() {
  return TheBackend().renderer.Software();
}
std::string RendererDescription() {
  return TheBackend().renderer.Description();
}
// False, with the outputs untouched, while no window exists or an out-pointer is null.
bool WindowPixelSize(int* width, int* height) {
  SDL_Window* window = TheBackend().window;
  if (!window || !width || !height) return false;
  WindowSizeInPixels(window, width, height);
  return true;
}

// ended is cleared first, so a caller reads false whenever no frame runs; a count of zero or less
// returns 0 without entering the frame loop.
int RunFrames(int count, bool* ended) {
  if (ended) *ended = false;
  if (count <= 0) return 0;
  return RunFrameLoop(count, ended);
}

// Queues the same SDL_QUIT event that closing the window produces; before SDL's video subsystem is
// initialised nothing is pushed.
void InjectWindowClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PushEvent(&e);
}

void SetFrameCapture(bool on) {
  TheBackend().renderer.SetCapture(on);
}

// Null out-pointers are refused here, before the renderer sees them.
bool ReadFrame(std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!pixels || !width || !height) return false;
  return TheBackend().renderer.ReadFrame(pixels, width, height);
}

void SetSkipUnchangedFrames(bool on) {
  TheBackend().renderer.SetSkipUnchanged(on);
}
long long FramesShown() {
  return TheBackend().renderer.FramesShown();
}
long long FramesSkipped() {
  return TheBackend().renderer.FramesSkipped();
}

double DriverCpuSeconds() {
  return TheBackend().renderer.DriverCpuSeconds();
}

}  // namespace backend

EngineInput& ControlledInput() {
  return TheBackend().input;
}

// Back to defaults: no video driver named, automatic renderer choice, capture off, unchanged
// frames skipped, and resources looked up beside the executable again.
void ResetOwnControls() {
  Backend& b = TheBackend();
  b.controls = BackendControls();
  b.renderer.SetCapture(false);
  b.renderer.SetSkipUnchanged(true);
  EngineResources().SetDirectory("");
}

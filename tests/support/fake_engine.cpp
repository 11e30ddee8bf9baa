// The fake backend: defines the engine operations, hgeCreate and the two
// OS calls on top of the FakeEngine test double.
#include "tests/support/fake_engine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/common/engine_references.h"
#include "gfx/os.h"

namespace {
// Shorthand for the single FakeEngine instance, so every hgeEngine object and both OS calls below
// read and write one shared set of records.
FakeEngine& F() { return FakeEngine::Get(); }

// Handed to engine_references::Acquire in hgeCreate as its creation callback; it only counts.
void Made() { F().createCount++; }

// Handed to engine_references::Release as its destruction callback. Clearing both callbacks means
// a later RunFrame calls nothing left over from the destroyed engine.
void Destroyed() {
  FakeEngine& f = F();
  f.destroyCount++;
  f.frameFunc = nullptr;
  f.renderFunc = nullptr;
}
}  // namespace

// A function-local static is built on first use and lives for the whole process, so tests clear it
// with Reset rather than replacing it.
FakeEngine& FakeEngine::Get() {
  static FakeEngine fake;
  return fake;
}

// Only backslashes become slashes, so "graphics\\a.png" and "graphics/a.png" hit the same map key.
// Case and every other character are kept.
std::string FakeEngine::Normalise(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// Assigning a fresh FakeEngine resets every other field, including the callbacks, maps and
// nextTexture (back to 1). The three reference counters are saved and restored so they stay in
// step with engine_references, which Reset does not touch.
void FakeEngine::Reset() {
  int refs = refCount;
  int creates = createCount;
  int destroys = destroyCount;
  *this = FakeEngine();
  refCount = refs;
  createCount = creates;
  destroyCount = destroys;
}

void FakeEngine::AddResource(const std::string& name, const std::string& bytes) {
  resources[Normalise(name)] = bytes;
}
void FakeEngine::RemoveResource(const std::string& name) { resources.erase(Normalise(name)); }
void FakeEngine::AddTexture(const std::string& name, int width, int height) {
  textureFiles[Normalise(name)] = {width, height};
}
void FakeEngine::RemoveTexture(const std::string& name) { textureFiles.erase(Normalise(name)); }

// Freed or never-issued handles give an empty string.
std::string FakeEngine::TextureName(HTEXTURE texture) const {
  auto it = liveTextures.find(texture);
  return it == liveTextures.end() ? std::string() : it->second;
}

// With no frame callback, the frame counts as not stopping. The render callback runs even when the
// frame callback returned true. frameKey is cleared only after both have run, so a Press lasts
// exactly one frame.
bool FakeEngine::RunFrame() {
  bool stop = frameFunc ? frameFunc() : false;
  if (renderFunc) renderFunc();
  frameKey = 0;
  return stop;
}

// The counter goes up before the frame runs, so the stopping frame is counted. For example, count
// 5 with the third frame returning true gives 3. A count of 0 or less runs nothing and gives 0.
int FakeEngine::RunFrames(int count) {
  int ran = 0;
  while (ran < count) {
    ++ran;
    if (RunFrame()) break;
  }
  return ran;
}

// ---- hgeCreate / Release --------------------------------------------------

hgeEngine* hgeCreate(int version) {
  hgeEngine* engine = engine_references::Acquire(version, Made);
  // Mirror the shared count after every Acquire so tests can read it without including
  // engine_references.
  F().refCount = engine_references::Count();
  return engine;
}

void hgeEngine::Release() {
  engine_references::Release(this, Destroyed);
  F().refCount = engine_references::Count();
}

// ---- System ---------------------------------------------------------------

void hgeEngine::System_SetState(EngineBoolState state, bool value) {
  F().stateCalls.push_back({state, value ? 1 : 0, ""});
}
void hgeEngine::System_SetState(EngineIntState state, int value) {
  F().stateCalls.push_back({state, value, ""});
}
void hgeEngine::System_SetState(EngineFuncState state, hgeCallback value) {
  // A callback is recorded as 1 when set and 0 when null. Setting null clears the stored callback,
  // so RunFrame skips it.
  F().stateCalls.push_back({state, value ? 1 : 0, ""});
  if (state == STATE_FRAME_FUNC) F().frameFunc = value;
  if (state == STATE_RENDER_FUNC) F().renderFunc = value;
}
void hgeEngine::System_SetState(EngineTextState state, const char* value) {
  // A null title is recorded as an empty string.
  F().stateCalls.push_back({state, 0, value ? value : ""});
}

bool hgeEngine::System_Initiate() {
  // Counted even when it fails; failInitiate alone decides the result.
  F().initiateCount++;
  return !F().failInitiate;
}

const char* hgeEngine::System_GetErrorMessage() { return F().errorMessage.c_str(); }

// Runs framesOnStart frames synchronously inside the call and always returns false, whatever the
// frames did.
bool hgeEngine::System_Start() {
  FakeEngine& f = F();
  f.startCount++;
  f.RunFrames(f.framesOnStart);
  return false;
}

void hgeEngine::System_Shutdown() { F().shutdownCount++; }

void hgeEngine::System_Log(const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  // Messages longer than 2047 characters are cut off by vsnprintf, which still terminates the
  // buffer.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  F().logLines.emplace_back(line);
}

// ---- Resources ------------------------------------------------------------

bool hgeEngine::Resource_AttachPack(const char* filename, const char* password) {
  // Null arguments are stored as empty strings. The result comes from packAttachResult whatever
  // the name.
  F().attachedPack = filename ? filename : "";
  F().attachedPassword = password ? password : "";
  return F().packAttachResult;
}

void* hgeEngine::Resource_Load(const char* filename, uint32_t* size) {
  // Zeroed first so every failing path reports size 0.
  if (size) *size = 0;
  if (!filename) return nullptr;
  auto it = F().resources.find(FakeEngine::Normalise(filename));
  if (it == F().resources.end()) return nullptr;
  const std::string& bytes = it->second;
  // One spare byte so an empty resource still gives a distinct pointer.
  char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
  std::memcpy(copy, bytes.data(), bytes.size());
  // The copy is also NUL-terminated. That byte is not counted in *size.
  copy[bytes.size()] = '\0';
  if (size) *size = static_cast<uint32_t>(bytes.size());
  // Paired with the decrement in Resource_Free, so OutstandingResources shows loads not yet freed.
  F().outstandingResources++;
  return copy;
}

void hgeEngine::Resource_Free(void* resource) {
  // A null pointer is neither freed nor counted.
  if (!resource) return;
  std::free(resource);
  F().outstandingResources--;
}

// ---- Textures -------------------------------------------------------------

HTEXTURE hgeEngine::Texture_Load(const char* filename, uint32_t size, bool) {
  if (!filename || size != 0) return 0;  // the fake decodes no image data
  FakeEngine& f = F();
  std::string name = FakeEngine::Normalise(filename);
  if (!f.textureFiles.count(name)) return 0;
  // Handles start at 1 and are never reused, so 0 stays the failure value, and loading the same
  // file twice gives two handles.
  HTEXTURE texture = f.nextTexture++;
  f.liveTextures[texture] = name;
  return texture;
}

// Freeing an unknown or already-freed handle does nothing.
void hgeEngine::Texture_Free(HTEXTURE texture) { F().liveTextures.erase(texture); }

int hgeEngine::Texture_GetWidth(HTEXTURE texture, bool) {
  auto it = F().liveTextures.find(texture);
  if (it == F().liveTextures.end()) return 0;
  // Size is looked up through the file name, so removing the texture file after loading makes
  // width and height 0.
  auto size = F().textureFiles.find(it->second);
  return size == F().textureFiles.end() ? 0 : size->second.first;
}

int hgeEngine::Texture_GetHeight(HTEXTURE texture, bool) {
  auto it = F().liveTextures.find(texture);
  if (it == F().liveTextures.end()) return 0;
  auto size = F().textureFiles.find(it->second);
  return size == F().textureFiles.end() ? 0 : size->second.second;
}

// ---- Timer and input ------------------------------------------------------

float hgeEngine::Timer_GetDelta() { return F().delta; }

void hgeEngine::Input_GetMousePos(float* x, float* y) {
  if (x) *x = F().mouseX;
  if (y) *y = F().mouseY;
}

bool hgeEngine::Input_IsMouseOver() { return F().mouseOver; }
bool hgeEngine::Input_GetKeyState(int key) { return F().held.count(key) != 0; }
int hgeEngine::Input_GetKey() { return F().frameKey; }

// ---- Drawing --------------------------------------------------------------

bool hgeEngine::Gfx_BeginScene(HTARGET) {
  F().beginSceneCount++;
  return true;
}
void hgeEngine::Gfx_EndScene() { F().endSceneCount++; }
void hgeEngine::Gfx_Clear(uint32_t colour) { F().clears.push_back(colour); }

void hgeEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t colour, float z) {
  FakeEngine& f = F();
  f.lineCount++;
  // Always counted; stored only when recordDrawing is on.
  if (f.recordDrawing) f.lines.push_back({x1, y1, x2, y2, colour, z});
}

void hgeEngine::Gfx_RenderQuad(const hgeQuad* quad) {
  FakeEngine& f = F();
  // A null quad is ignored and not counted.
  if (!quad) return;
  f.quadCount++;
  if (f.recordDrawing) f.quads.push_back(*quad);
}

// ---- OS calls -------------------------------------------------------------

int OS_MessageBox(const char* text, const char* caption, unsigned flags) {
  FakeEngine& f = F();
  f.messageBoxes.push_back({text ? text : "", caption ? caption : "", flags});
  // The hook runs after the push, so it already sees this box in messageBoxes.
  if (f.onMessageBox) f.onMessageBox(f.messageBoxes.back());
  return 1;
}

unsigned OS_StartProgram(const char* commandLine, int showMode) {
  F().started.push_back({commandLine ? commandLine : "", showMode});
  // Always returns a fixed nonzero value; nothing is started.
  return 33;
}

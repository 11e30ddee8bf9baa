// The engine interface's resource operations, and the control that says
// where the files are, alike on every backend: one resource store per
// process (see resources.h).
#include "engine/common/backend_control.h"
#include "engine/pack/resources.h"
#include "gfx/engine.h"

ResourceStore& EngineResources() {
  // Never destroyed: static objects of the program give their resources
  // and engine references back during static clean-up, in no order we
  // control, and must still find the store there.
  static ResourceStore* store = new ResourceStore();
  return *store;
}

bool hgeEngine::Resource_AttachPack(const char* filename, const char* password) {
  return EngineResources().AttachPack(filename, password);
}

void* hgeEngine::Resource_Load(const char* filename, uint32_t* size) {
  return EngineResources().Load(filename, size);
}

void hgeEngine::Resource_Free(void* resource) {
  EngineResources().Free(resource);
}

void backend::SetResourceDirectory(const std::string& directory) {
  EngineResources().SetDirectory(directory);
}

// The engine's reference count (see engine_references.h).
#include "engine/common/engine_references.h"

struct EngineBackendAccess {
  static hgeEngine* Make() { return new hgeEngine(); }
  static void Destroy(hgeEngine* engine) { delete engine; }
};

namespace {
// Plain values: static objects of the program give references back during
// static clean-up, in no order we control, and must find these intact.
hgeEngine* g_engine = nullptr;
int g_references = 0;
}  // namespace

namespace engine_references {

hgeEngine* Acquire(int version, void (*made)()) {
  if (version != ENGINE_VERSION) return nullptr;
  if (!g_engine) {
    g_engine = EngineBackendAccess::Make();
    if (made) made();
  }
  ++g_references;
  return g_engine;
}

void Release(hgeEngine* engine, void (*last)()) {
  if (g_references <= 0 || !engine || engine != g_engine) return;
  if (--g_references > 0) return;
  if (last) last();
  EngineBackendAccess::Destroy(g_engine);
  g_engine = nullptr;
}

int Count() {
  return g_references;
}

}  // namespace engine_references

// hgeCreate and hgeEngine::Release, counted the same way for every backend:
// one engine object per process, made by the first hgeCreate and destroyed
// when the last reference is given back. A backend defines the two by
// forwarding here, with what it does itself at those two moments:
//
//   hgeEngine* hgeCreate(int version) { return engine_references::Acquire(version); }
//   void hgeEngine::Release() { engine_references::Release(this, ShutDownBackend); }
#pragma once

#include "gfx/engine.h"

namespace engine_references {

// The engine with one more reference; `made` runs once when this call
// makes it. Null, and no reference taken, for any version but
// ENGINE_VERSION.
hgeEngine* Acquire(int version, void (*made)() = nullptr);

// Gives back one reference of `engine`. With the last one, `last` runs
// (the engine still exists then) and the engine is destroyed. A release
// with no reference outstanding, or of anything but the engine, is ignored.
void Release(hgeEngine* engine, void (*last)() = nullptr);

// References held now.
int Count();

}  // namespace engine_references

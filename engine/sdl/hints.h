// The SDL hints the backend sets as its defaults: at normal priority, so
// that an environment variable of the same name still wins.
#pragma once

#include <SDL.h>

inline void SetHintIfUnset(const char* name, const char* value) {
  SDL_SetHintWithPriority(name, value, SDL_HINT_NORMAL);
}

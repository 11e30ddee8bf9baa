// Texture files decoded with SDL_image (see image_file.h).
#include "engine/pack/image_file.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/sdl/log.h"

void StartImageDecoder() {
  IMG_Init(IMG_INIT_PNG);
}

void StopImageDecoder() {
  IMG_Quit();
}

// With size 0 the bytes come from the store and are freed here after decoding. Otherwise they are
// the caller's and are left alone, since Free ignores null.
SDL_Surface* LoadImageFile(ResourceStore& resources, const char* filename, uint32_t size) {
  if (!filename) return nullptr;
  void* owned = nullptr;
  const void* bytes = filename;
  uint32_t length = size;
  if (size == 0) {
    owned = resources.Load(filename, &length);
    if (!owned) return nullptr;
    bytes = owned;
  }
  SDL_Surface* image = nullptr;
  if (SDL_RWops* rw =
          SDL_RWFromConstMem(bytes, static_cast<int>(std::min<uint32_t>(length, INT32_MAX)))) {
    image = IMG_Load_RW(rw, 1);
    if (!image)
      LogLine("Texture %s cannot be decoded: %s", size == 0 ? filename : "(from memory)",
              IMG_GetError());
  }
  resources.Free(owned);
  return image;
}

// The engine's textures: images (engine/pack/image_file.h) made into SDL
// textures for the drawing path, and kept by handle.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "gfx/engine.h"

// A texture of the image for the renderer that will draw it, blended by
// its alpha and sampled with `scale`. Null when SDL makes none.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* image, SDL_ScaleMode scale);

// Textures by handle. Handles count from 1; 0 and freed or unknown handles
// are ignored everywhere. Slots are not reused, so a stale handle never
// reaches another texture.
class TextureTable {
 public:
  TextureTable() = default;
  TextureTable(const TextureTable&) = delete;
  TextureTable& operator=(const TextureTable&) = delete;
  ~TextureTable() { Clear(); }

  // Takes the texture; its handle.
  HTEXTURE Add(SDL_Texture* texture, int width, int height);
  bool Live(HTEXTURE texture) const;
  // False for handles that are not live.
  bool Size(HTEXTURE texture, int* width, int* height) const;
  // The SDL texture behind a handle, live or freed and kept.
  SDL_Texture* Texture(HTEXTURE texture) const;
  // The handle is dead at once; false when it was not live. With `keep`
  // its SDL texture lives on until DestroyKept (for a frame that holds it).
  bool Free(HTEXTURE texture, bool keep);
  void DestroyKept();
  // Destroys every texture (before the renderers they belong to go).
  void Clear();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool freed = false;  // the handle is dead; the texture waits for DestroyKept
  };
  const Entry* LiveEntry(HTEXTURE texture) const;

  std::vector<Entry> entries_;
  std::vector<HTEXTURE> kept_;
};

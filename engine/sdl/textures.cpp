// The engine's textures (see textures.h).
#include "engine/sdl/textures.h"

// Makes SDL textures from images and keeps them in a table by handle, where handle n is slot n-1.
// Free either destroys a texture at once, or marks its slot freed and queues it so that
// DestroyKept destroys it later; Clear destroys every texture.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* image, SDL_ScaleMode scale) {
  if (!renderer || !image) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
  if (!texture) return nullptr;
  SDL_SetTextureScaleMode(texture, scale);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

HTEXTURE TextureTable::Add(SDL_Texture* texture, int width, int height) {
  if (!texture) return 0;
  entries_.push_back({texture, width, height, false});
  // The handle is the size after the push, so the third Add returns 3 for slot 2.
  return static_cast<HTEXTURE>(entries_.size());
}

const TextureTable::Entry* TextureTable::LiveEntry(HTEXTURE texture) const {
  if (texture == 0 || texture > entries_.size()) return nullptr;
  const Entry& e = entries_[texture - 1];
  // A slot emptied by Free or DestroyKept has a null texture; a kept one is flagged freed.
  return e.texture && !e.freed ? &e : nullptr;
}

bool TextureTable::Live(HTEXTURE texture) const {
  return LiveEntry(texture) != nullptr;
}

bool TextureTable::Size(HTEXTURE texture, int* width, int* height) const {
  const Entry* e = LiveEntry(texture);
  if (!e) return false;
  *width = e->width;
  *height = e->height;
  return true;
}

SDL_Texture* TextureTable::Texture(HTEXTURE texture) const {
  if (texture == 0 || texture > entries_.size()) return nullptr;
  // No freed check, so a kept texture stays reachable until DestroyKept.
  return entries_[texture - 1].texture;
}

bool TextureTable::Free(HTEXTURE texture, bool keep) {
  if (!Live(texture)) return false;
  Entry& e = entries_[texture - 1];
  if (keep) {
    e.freed = true;
    kept_.push_back(texture);
  } else {
    SDL_DestroyTexture(e.texture);
    // The slot is emptied but not removed, so later handles keep their indices.
    e = Entry();
  }
  return true;
}

void TextureTable::DestroyKept() {
  for (HTEXTURE handle : kept_) {
    Entry& e = entries_[handle - 1];
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = Entry();
  }
  kept_.clear();
}

void TextureTable::Clear() {
  for (Entry& e : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  // After this, handles count from 1 again.
  entries_.clear();
  kept_.clear();
}

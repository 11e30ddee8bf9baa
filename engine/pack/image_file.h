// Texture files as every backend reads them: the bytes of a resource (or
// given in memory) decoded into an image with SDL_image.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/pack/resources.h"

// SDL_image's decoders, loaded while an engine is initiated.
void StartImageDecoder();
void StopImageDecoder();

// The image of a texture file as Texture_Load takes one: with size 0 the
// resource named `filename`, otherwise `size` bytes at `filename` itself.
// PNG, or any format SDL_image reads. Null when the resource cannot be read
// or, with one log line naming it, holds no image. The caller frees it.
SDL_Surface* LoadImageFile(ResourceStore& resources, const char* filename, uint32_t size);

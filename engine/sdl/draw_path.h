// The one interface between the recorded frame (renderer.cpp) and the two
// ways of drawing it: the CPU frame buffer (cpu_frame.cpp) and SDL's
// accelerated renderer (accelerated.cpp). renderer_choice.cpp decides which
// one a window gets.
//
// A path draws one frame at a time: BeginFrame, then clears, line batches
// and quad batches in the order the program drew them, then Show. Both
// paths draw into a frame of the logical size and scale it to the window
// when they show it, so lines stay one logical pixel wide at any window
// size.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/backend_control.h"
#include "engine/sdl/line_blend.h"

struct DrawSettings {
  int width = 1200;  // logical drawing area
  int height = 960;
  // Linear sampling for the program's textures and for scaling the frame to
  // the window; nearest-neighbour when false.
  bool linearFiltering = false;
  backend::RendererChoice choice = backend::RendererChoice::Automatic;
};

class DrawPath {
 public:
  virtual ~DrawPath() = default;

  // The renderer that shows frames in the window (its logical size is the
  // drawing area, so SDL maps mouse positions to it).
  virtual SDL_Renderer* WindowRenderer() const = 0;
  // True for the CPU frame buffer.
  virtual bool CpuFrame() const = 0;

  // The renderer that draws the quads: textures are made with it.
  virtual SDL_Renderer* TextureRenderer() const = 0;

  virtual void BeginFrame() = 0;
  // Fills the frame with the colour, made opaque.
  virtual void Clear(uint32_t colour) = 0;
  // One-pixel lines blended by their alpha, in order. A line covers the
  // pixels from the one holding its start to the one holding its end, the
  // end pixel left out, so joined lines blend their shared corner once
  // (exactly so on the CPU; on the GPU as its line rule has it, which may
  // differ by a pixel).
  virtual void Lines(const LineSegment* lines, size_t count) = 0;
  // Quads of one texture (null: colour only), four vertices each in the
  // order top-left, top-right, bottom-right, bottom-left; blended by alpha,
  // texels multiplied by the vertex colours.
  virtual void Quads(SDL_Texture* texture, const SDL_Vertex* vertices, size_t quads) = 0;
  // Finishes the frame and shows it in the window; with capture on, keeps a
  // copy for ReadFrame first.
  virtual void Show(bool capture) = 0;

  // The last shown frame in logical size, 0xAARRGGBB row by row.
  virtual bool ReadFrame(std::vector<uint32_t>* pixels, int* width, int* height) = 0;

  // CPU time of the drawing thread spent inside the GPU driver so far (0
  // where there is none): for telling the program's own work from the
  // driver's when the "GPU" is a software rasteriser.
  virtual double DriverCpuSeconds() const { return 0; }
};

// Grows *indices to hold two triangles (0 1 2, 0 2 3) for each of `quads`
// quads, for SDL_RenderGeometry; it keeps what it made for the next frame.
inline void QuadIndices(size_t quads, std::vector<int>* indices) {
  for (size_t q = indices->size() / 6; q < quads; ++q) {
    const int b = static_cast<int>(q * 4);
    indices->insert(indices->end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
}

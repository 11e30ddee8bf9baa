// The engine's drawing: textures by handle (textures.h), and each frame's
// clears, lines and quads recorded between Begin and Present and drawn at
// Present by the drawing path the window got (draw_path.h). Frames that repeat the one on
// screen are not drawn again. The rules of this deferred drawing are
// stated in renderer.cpp, where they are carried out.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/draw_path.h"
#include "engine/sdl/line_blend.h"
#include "engine/sdl/textures.h"
#include "gfx/engine.h"

class FrameRenderer {
 public:
  using Settings = DrawSettings;

  FrameRenderer();
  ~FrameRenderer();

  // Chooses and creates the drawing path for the window. On failure returns
  // false with the reason in *error.
  bool Create(SDL_Window* window, const Settings& settings, std::string* error);
  void Destroy();
  bool Ready() const { return path_ != nullptr; }
  // True when frames are drawn into the CPU frame buffer.
  bool Software() const;
  const std::string& Description() const { return description_; }
  SDL_Renderer* WindowRenderer() const;

  // Textures, by the table's handles (textures.h).
  HTEXTURE AddTexture(SDL_Surface* image);
  void FreeTexture(HTEXTURE texture);
  bool TextureSize(HTEXTURE texture, int* width, int* height) const;

  // Starts recording a frame (what was recorded and not presented is
  // dropped).
  void Begin();
  void Clear(uint32_t colour);
  void Line(float x1, float y1, float x2, float y2, uint32_t colour);
  void Quad(const hgeQuad& quad);
  // Draws the recorded frame and shows it, unless it is the frame shown.
  void Present();
  // The window needs its frame again (exposed, resized, restored).
  void Invalidate() { invalid_ = true; }
  // Off: every frame is drawn and shown even when unchanged (benchmarks).
  void SetSkipUnchanged(bool on) { skipUnchanged_ = on; }
  // Frames drawn and shown, and frames skipped as unchanged.
  long long FramesShown() const { return framesShown_; }
  long long FramesSkipped() const { return framesSkipped_; }

  // With capture on, the accelerated path keeps a copy of every frame it
  // shows for ReadFrame (the CPU frame buffer can always be read). This
  // setting and the one above are the renderer's alone: they hold for every
  // window it draws in until changed.
  void SetCapture(bool on) {
    if (on && !capture_) invalid_ = true;
    capture_ = on;
  }
  bool ReadFrame(std::vector<uint32_t>* pixels, int* width, int* height);
  // See DrawPath::DriverCpuSeconds.
  double DriverCpuSeconds() const { return path_ ? path_->DriverCpuSeconds() : 0; }

 private:
  template <typename T>
  void Record(uint8_t kind, const T& payload);
  void Replay();

  std::unique_ptr<DrawPath> path_;
  std::string description_;
  SDL_ScaleMode textureScale_ = SDL_ScaleModeNearest;
  // Freed while a recorded frame held them: kept until it is drawn.
  TextureTable textures_;

  // This frame's drawing and the previous frame's, as kind bytes each
  // followed by the call's arguments.
  std::vector<unsigned char> commands_, shown_;
  std::vector<LineSegment> lineBatch_;
  std::vector<SDL_Vertex> quadBatch_;
  bool invalid_ = true;
  bool skipUnchanged_ = true;
  bool capture_ = false;
  long long framesShown_ = 0, framesSkipped_ = 0;
};

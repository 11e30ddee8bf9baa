// The CPU frame buffer path (see cpu_frame.h).
#include "engine/sdl/cpu_frame.h"

#include <cstring>
#include <vector>

#include "engine/sdl/line_batch.h"
#include "engine/sdl/upscale.h"

namespace {

class CpuFramePath : public DrawPath {
 public:
  ~CpuFramePath() override {
    // The frame may live in the frame texture's memory: it goes first.
    if (frameRenderer_) SDL_DestroyRenderer(frameRenderer_);
    if (frame_) SDL_FreeSurface(frame_);
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
  }

  bool Create(SDL_Window* window, const DrawSettings& settings, std::string* error) {
    window_ = window;
    const int w = settings.width, h = settings.height;
    windowRenderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!windowRenderer_) {
      *error = std::string("Cannot create a renderer for the window: ") + SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(windowRenderer_, w, h);
    // The upload is a plain copy when the texture matches the window's
    // surface; XRGB and ARGB share one layout, and the frame is opaque.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Surface* surface = SDL_GetWindowSurface(window))
      if (surface->format->format == SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_RGB888;
    frameTexture_ = SDL_CreateTexture(windowRenderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    // SDL's software renderer keeps a streaming texture in plain memory that
    // a lock hands out: the frame is drawn right there, saving a copy per
    // frame.
    SDL_RendererInfo info{};
    void* texturePixels = nullptr;
    int texturePitch = 0;
    if (frameTexture_ && SDL_GetRendererInfo(windowRenderer_, &info) == 0 && info.name &&
        std::strcmp(info.name, "software") == 0 &&
        SDL_LockTexture(frameTexture_, nullptr, &texturePixels, &texturePitch) == 0) {
      SDL_UnlockTexture(frameTexture_);
      frame_ = SDL_CreateRGBSurfaceWithFormatFrom(texturePixels, w, h, 32, texturePitch,
                                                  SDL_PIXELFORMAT_ARGB8888);
      sharesTexture_ = frame_ != nullptr;
    }
    if (!frame_) frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (frame_) frameRenderer_ = SDL_CreateSoftwareRenderer(frame_);
    if (!frame_ || !frameRenderer_ || !frameTexture_) {
      *error = std::string("Cannot create the frame buffer: ") + SDL_GetError();
      return false;
    }
    SDL_SetRenderDrawBlendMode(frameRenderer_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
    scaleMode_ = settings.linearFiltering ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_SetTextureScaleMode(frameTexture_, scaleMode_);
    pixels_.pixels = static_cast<uint32_t*>(frame_->pixels);
    pixels_.width = w;
    pixels_.height = h;
    pixels_.pitch = frame_->pitch / 4;
    FillFrame(pixels_, 0);
    return true;
  }

  SDL_Renderer* WindowRenderer() const override { return windowRenderer_; }
  bool CpuFrame() const override { return true; }

  SDL_Renderer* TextureRenderer() const override { return frameRenderer_; }

  void BeginFrame() override {
    if (!sharesTexture_) return;
    // Drawing happens while the texture is locked, as SDL wants.
    void* texturePixels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(frameTexture_, nullptr, &texturePixels, &texturePitch) == 0 &&
        texturePixels != frame_->pixels) {
      frame_->pixels = texturePixels;  // never seen, but then follow it
      pixels_.pixels = static_cast<uint32_t*>(texturePixels);
    }
  }

  void Clear(uint32_t colour) override {
    FlushQuads();
    FillFrame(pixels_, colour);
  }

  void Lines(const LineSegment* lines, size_t count) override {
    FlushQuads();
    lineBatch_.Blend(pixels_, lines, count);
  }

  void Quads(SDL_Texture* texture, const SDL_Vertex* vertices, size_t quads) override {
    QuadIndices(quads, &indices_);
    SDL_RenderGeometry(frameRenderer_, texture, vertices, static_cast<int>(quads * 4),
                       indices_.data(), static_cast<int>(quads * 6));
    quadsPending_ = true;
  }

  void Show(bool) override {
    FlushQuads();
    presentedOnce_ = true;
    if (sharesTexture_) SDL_UnlockTexture(frameTexture_);
    // Nothing to show while minimised or hidden: skip the upload.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    if (scaleMode_ == SDL_ScaleModeNearest && UpscaleIntoWindow()) {
      SDL_RenderPresent(windowRenderer_);
      return;
    }
    if (!sharesTexture_) SDL_UpdateTexture(frameTexture_, nullptr, frame_->pixels, frame_->pitch);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(windowRenderer_, &outW, &outH);
    if (outW != pixels_.width || outH != pixels_.height) {
      // Letterbox bars around the scaled frame.
      SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
      SDL_RenderClear(windowRenderer_);
    }
    SDL_RenderCopy(windowRenderer_, frameTexture_, nullptr, nullptr);
    SDL_RenderPresent(windowRenderer_);
  }

  // Every shown frame stays readable in the buffer, capture or not.
  bool ReadFrame(std::vector<uint32_t>* pixels, int* width, int* height) override {
    if (!presentedOnce_) return false;
    pixels->resize(static_cast<size_t>(pixels_.width) * pixels_.height);
    for (int y = 0; y < pixels_.height; ++y)
      std::memcpy(pixels->data() + static_cast<size_t>(y) * pixels_.width,
                  pixels_.pixels + static_cast<size_t>(y) * pixels_.pitch,
                  static_cast<size_t>(pixels_.width) * 4);
    *width = pixels_.width;
    *height = pixels_.height;
    return true;
  }

 private:
  // When the window is the frame's size times a whole factor, the frame goes
  // straight into the window's surface, which is what SDL's software
  // renderer draws into and shows: no scaling blit, and no clearing first,
  // as the frame covers the window. False, drawing nothing, otherwise.
  bool UpscaleIntoWindow() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !surface->format) return false;
    // XRGB and ARGB share one layout, and the frame is opaque.
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    const int factor = surface->w / pixels_.width;
    if (factor < 1 || surface->w != factor * pixels_.width || surface->h != factor * pixels_.height)
      return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    UpscaleFrame(pixels_, factor, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
  }

  // SDL's software renderer queues quads; they must land before lines are
  // blended over them.
  void FlushQuads() {
    if (quadsPending_) SDL_RenderFlush(frameRenderer_);
    quadsPending_ = false;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* windowRenderer_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  SDL_Renderer* frameRenderer_ = nullptr;  // draws quads into frame_
  SDL_Texture* frameTexture_ = nullptr;    // frame_ uploaded for the window
  bool sharesTexture_ = false;             // frame_ is frameTexture_'s own memory
  SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
  PixelFrame pixels_;
  LineBatch lineBatch_;
  std::vector<int> indices_;
  bool quadsPending_ = false;
  bool presentedOnce_ = false;
};

}  // namespace

std::unique_ptr<DrawPath> MakeCpuFramePath(SDL_Window* window, const DrawSettings& settings,
                                           std::string* error) {
  auto path = std::make_unique<CpuFramePath>();
  if (!path->Create(window, settings, error)) return nullptr;
  return path;
}

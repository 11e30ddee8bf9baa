// The accelerated path (see accelerated.h).
//
// SDL's default line method splits every line into single points on the
// CPU: 9,000 tour segments become millions of points and a frame of about
// 190 ms on the program's thread. The "lines" method passes them to the GPU
// as GL lines; with batching on, SDL joins consecutive single lines into
// one draw call. SDL turns batching off when SDL_RENDER_DRIVER names a
// driver (the program might then call OpenGL itself), so it is asked for
// here: this backend never touches the GPU behind SDL's back.
//
// The frame is drawn into a texture of the logical size rather than through
// SDL's logical scaling, because SDL draws lines as points again whenever
// its render scale is not 1 (a window scaled down to fit the desktop, or
// up on a high-density screen). Scaling the finished frame also gives both
// paths the same picture at any window size.
#include "engine/sdl/accelerated.h"

#include <cmath>
#include <vector>

#include "engine/sdl/hints.h"
#include "engine/sdl/platform.h"

namespace {

// Beyond this a coordinate is not a place on any screen; such lines are
// dropped rather than handed to the GPU.
constexpr float COORD_LIMIT = 1048576.0f;

bool Usable(float v) {
  return std::isfinite(v) && std::fabs(v) < COORD_LIMIT;
}

class AcceleratedPath : public DrawPath {
 public:
  ~AcceleratedPath() override {
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
  }

  bool Create(SDL_Renderer* renderer, const DrawSettings& settings, std::string* error) {
    renderer_ = renderer;
    width_ = settings.width;
    height_ = settings.height;
    scaleMode_ = settings.linearFiltering ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (!SDL_RenderTargetSupported(renderer_)) {
      *error = "it cannot draw into a texture";
      return false;
    }
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                width_, height_);
    if (!target_) {
      *error = std::string("no frame texture: ") + SDL_GetError();
      return false;
    }
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, scaleMode_);
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    return true;
  }

  SDL_Renderer* WindowRenderer() const override { return renderer_; }
  bool CpuFrame() const override { return false; }

  SDL_Renderer* TextureRenderer() const override { return renderer_; }

  void BeginFrame() override {
    const double start = platform::ThreadCpuSeconds();
    SDL_SetRenderTarget(renderer_, target_);
    driverSeconds_ += platform::ThreadCpuSeconds() - start;
    colourSet_ = false;
  }

  void Clear(uint32_t colour) override {
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(colour >> 16),
                           static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour), 255);
    SDL_RenderClear(renderer_);
    colourSet_ = false;
  }

  // Each line goes between the centres of the pixels that hold its ends,
  // as on the CPU frame buffer, and GL's line rule leaves the end pixel out
  // as the CPU path does (GL may pick the other end of a line for a pixel).
  // One line per call: SDL joins runs of single lines into one draw call,
  // but never joined strips.
  void Lines(const LineSegment* lines, size_t count) override {
    for (size_t i = 0; i < count; ++i) {
      const LineSegment& l = lines[i];
      if (!Usable(l.x1) || !Usable(l.y1) || !Usable(l.x2) || !Usable(l.y2)) continue;
      const float x1 = std::floor(l.x1), y1 = std::floor(l.y1);
      const float x2 = std::floor(l.x2), y2 = std::floor(l.y2);
      if (x1 == x2 && y1 == y2) continue;  // start pixel is the end pixel: nothing to draw
      if (!colourSet_ || l.colour != colour_) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(l.colour >> 16),
                               static_cast<Uint8>(l.colour >> 8), static_cast<Uint8>(l.colour),
                               static_cast<Uint8>(l.colour >> 24));
        colour_ = l.colour;
        colourSet_ = true;
      }
      SDL_RenderDrawLineF(renderer_, x1, y1, x2, y2);
    }
  }

  void Quads(SDL_Texture* texture, const SDL_Vertex* vertices, size_t quads) override {
    QuadIndices(quads, &indices_);
    SDL_RenderGeometry(renderer_, texture, vertices, static_cast<int>(quads * 4), indices_.data(),
                       static_cast<int>(quads * 6));
  }

  // SDL hands the frame's queued drawing to OpenGL here, at the switch back
  // to the window, and presents it: the time spent is the driver's.
  void Show(bool capture) override {
    const double start = platform::ThreadCpuSeconds();
    if (capture) {
      // Read from the frame texture itself: logical pixels, no scaling.
      captured_.resize(static_cast<size_t>(width_) * height_);
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, captured_.data(),
                               width_ * 4) != 0)
        captured_.clear();
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // The letterbox bars, and a defined picture under the frame.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    driverSeconds_ += platform::ThreadCpuSeconds() - start;
  }

  double DriverCpuSeconds() const override { return driverSeconds_; }

  // Only frames shown with capture on can be read: reading back from the
  // GPU waits for it to finish drawing.
  bool ReadFrame(std::vector<uint32_t>* pixels, int* width, int* height) override {
    if (captured_.empty()) return false;
    *pixels = captured_;
    *width = width_;
    *height = height_;
    return true;
  }

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;  // the frame, in logical size
  int width_ = 0, height_ = 0;
  SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
  uint32_t colour_ = 0;
  bool colourSet_ = false;
  std::vector<int> indices_;
  std::vector<uint32_t> captured_;
  double driverSeconds_ = 0;
};

}  // namespace

SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window, Uint32 flags) {
  SetHintIfUnset(SDL_HINT_RENDER_LINE_METHOD, "2");  // "lines"
  SetHintIfUnset(SDL_HINT_RENDER_BATCHING, "1");
  return SDL_CreateRenderer(window, -1, flags);
}

std::unique_ptr<DrawPath> MakeAcceleratedPath(SDL_Renderer* renderer, const DrawSettings& settings,
                                              std::string* error) {
  auto path = std::make_unique<AcceleratedPath>();
  if (!path->Create(renderer, settings, error)) return nullptr;
  return path;
}

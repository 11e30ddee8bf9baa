// The recorded frame: the layer between the engine's drawing calls and the
// drawing path.
//
// The deferred drawing rule:
// - Recorded: Gfx_Clear, Gfx_RenderLine and Gfx_RenderQuad, by value and in
//   call order, from Gfx_BeginScene (which drops anything recorded and not
//   presented) to Gfx_EndScene. A quad names its texture by handle; a quad
//   whose handle is unknown or already freed, or whose corners are not
//   usable coordinates, is not recorded at all. Nor is a quad whose four
//   corners have alpha 0: quads blend by the corners' alpha, so it changes
//   no pixel (the program keeps its faded-out logo in the scene, and
//   drawing it cost the CPU frame buffer half a millisecond a frame).
// - Replayed: at Gfx_EndScene, into the drawing path, runs of lines as one
//   batch and runs of quads with the same texture as one batch, so the
//   order of the calls is kept. A frame that records exactly what the frame
//   on screen recorded is not drawn or shown again, unless the window needs
//   its frame (exposed, resized), a texture was freed, or capture was just
//   turned on.
// - Texture_Free: the handle is dead at once (its size reads 0, later quads
//   with it are dropped). While a frame is being recorded the texture
//   itself lives on until that frame has been drawn (or dropped), so a quad
//   queued before the free is drawn as it was called.
#include "engine/sdl/renderer.h"

#include <cmath>
#include <cstring>

#include "engine/sdl/renderer_choice.h"

namespace {

enum : uint8_t { CMD_CLEAR = 1, CMD_LINE = 2, CMD_QUAD = 3 };

// Beyond this a quad corner is not a place on any screen (and the software
// rasteriser would overflow on it).
constexpr float QUAD_COORD_LIMIT = 1048576.0f;

// A recorded quad: its texture handle and SDL's vertices, with no padding,
// so that records compare byte for byte.
struct QuadRecord {
  HTEXTURE texture;
  SDL_Vertex v[4];
};

SDL_Color ColourOf(uint32_t argb) {
  return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                   static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

bool UsableCoordinate(float v) {
  return std::isfinite(v) && std::fabs(v) < QUAD_COORD_LIMIT;
}

}  // namespace

FrameRenderer::FrameRenderer() = default;

FrameRenderer::~FrameRenderer() {
  Destroy();
}

bool FrameRenderer::Create(SDL_Window* window, const Settings& settings, std::string* error) {
  Destroy();
  textureScale_ = settings.linearFiltering ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  path_ = ChooseDrawPath(window, settings, &description_, error);
  return path_ != nullptr;
}

void FrameRenderer::Destroy() {
  // Textures belong to the path's renderers: they go first.
  textures_.Clear();
  path_.reset();
  commands_.clear();
  shown_.clear();
  invalid_ = true;
  framesShown_ = framesSkipped_ = 0;
}

bool FrameRenderer::Software() const {
  return path_ && path_->CpuFrame();
}

SDL_Renderer* FrameRenderer::WindowRenderer() const {
  return path_ ? path_->WindowRenderer() : nullptr;
}

// ---- Textures -------------------------------------------------------------

HTEXTURE FrameRenderer::AddTexture(SDL_Surface* image) {
  if (!path_ || !image) return 0;
  return textures_.Add(MakeTexture(path_->TextureRenderer(), image, textureScale_), image->w,
                       image->h);
}

void FrameRenderer::FreeTexture(HTEXTURE texture) {
  // A recorded frame may hold the texture: it stays until that is drawn.
  if (textures_.Free(texture, !commands_.empty())) invalid_ = true;
}

bool FrameRenderer::TextureSize(HTEXTURE texture, int* width, int* height) const {
  return textures_.Size(texture, width, height);
}

// ---- Recording ------------------------------------------------------------

template <typename T>
void FrameRenderer::Record(uint8_t kind, const T& payload) {
  const size_t at = commands_.size();
  commands_.resize(at + 1 + sizeof(T));
  commands_[at] = kind;
  std::memcpy(commands_.data() + at + 1, &payload, sizeof(T));
}

void FrameRenderer::Begin() {
  commands_.clear();
  textures_.DestroyKept();
}

void FrameRenderer::Clear(uint32_t colour) {
  if (path_) Record(CMD_CLEAR, colour);
}

void FrameRenderer::Line(float x1, float y1, float x2, float y2, uint32_t colour) {
  if (path_) Record(CMD_LINE, LineSegment{x1, y1, x2, y2, colour});
}

void FrameRenderer::Quad(const hgeQuad& quad) {
  if (!path_) return;
  if (quad.texture != 0 && !textures_.Live(quad.texture)) return;
  if (((quad.v[0].colour | quad.v[1].colour | quad.v[2].colour | quad.v[3].colour) >> 24) == 0)
    return;
  QuadRecord record;
  record.texture = quad.texture;
  for (int i = 0; i < 4; ++i) {
    const hgeVertex& v = quad.v[i];
    if (!UsableCoordinate(v.x) || !UsableCoordinate(v.y)) return;
    record.v[i].position = {v.x, v.y};
    record.v[i].color = ColourOf(v.colour);
    record.v[i].tex_coord = {std::isfinite(v.u) ? v.u : 0.0f, std::isfinite(v.v) ? v.v : 0.0f};
  }
  Record(CMD_QUAD, record);
}

// ---- Drawing --------------------------------------------------------------

void FrameRenderer::Replay() {
  const unsigned char* p = commands_.data();
  const unsigned char* end = p + commands_.size();
  while (p < end) {
    const uint8_t kind = *p;
    if (kind == CMD_CLEAR) {
      uint32_t colour;
      std::memcpy(&colour, p + 1, sizeof colour);
      p += 1 + sizeof colour;
      path_->Clear(colour);
    } else if (kind == CMD_LINE) {
      lineBatch_.clear();
      for (; p < end && *p == CMD_LINE; p += 1 + sizeof(LineSegment)) {
        LineSegment line;
        std::memcpy(&line, p + 1, sizeof line);
        lineBatch_.push_back(line);
      }
      path_->Lines(lineBatch_.data(), lineBatch_.size());
    } else {
      quadBatch_.clear();
      HTEXTURE texture = 0;
      for (; p < end && *p == CMD_QUAD; p += 1 + sizeof(QuadRecord)) {
        QuadRecord quad;
        std::memcpy(&quad, p + 1, sizeof quad);
        if (!quadBatch_.empty() && quad.texture != texture) break;
        texture = quad.texture;
        quadBatch_.insert(quadBatch_.end(), quad.v, quad.v + 4);
      }
      // Freed textures live until the frame is drawn (see the rule above).
      SDL_Texture* sdlTexture = textures_.Texture(texture);
      path_->Quads(sdlTexture, quadBatch_.data(), quadBatch_.size() / 4);
    }
  }
}

void FrameRenderer::Present() {
  if (!path_) return;
  if (skipUnchanged_ && !invalid_ && commands_ == shown_) {
    ++framesSkipped_;
  } else {
    path_->BeginFrame();
    Replay();
    path_->Show(capture_);
    invalid_ = false;
    ++framesShown_;
    commands_.swap(shown_);
  }
  commands_.clear();
  textures_.DestroyKept();
}

bool FrameRenderer::ReadFrame(std::vector<uint32_t>* pixels, int* width, int* height) {
  return path_ && path_->ReadFrame(pixels, width, height);
}

// The frame enlarged by a whole factor: the same pixels as SDL's own
// nearest-neighbour scaling, and what a window of twice or three times the
// drawing area really holds after a frame of the CPU frame buffer.
#include "engine/sdl/upscale.h"

#include <SDL.h>

#include <random>

#include "engine_fixture.h"

namespace {

// SDL's nearest-neighbour scaling of an ARGB picture, the reference.
std::vector<uint32_t> SdlScaled(std::vector<uint32_t> pixels, int w, int h, int outW, int outH) {
  SDL_Surface* from =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
  std::vector<uint32_t> out;
  if (from && to) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    EXPECT_EQ(SDL_BlitScaled(from, nullptr, to, nullptr), 0) << SDL_GetError();
    for (int y = 0; y < outH; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(to->pixels) +
                                                          static_cast<size_t>(y) * to->pitch);
      out.insert(out.end(), row, row + outW);
    }
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return out;
}

TEST(UpscaleFrame, GivesSdlsNearestNeighbourPixelsAndTouchesNothingElse) {
  std::mt19937 random(7);
  // Window rows 16-byte aligned or not: the doubling takes a faster way
  // when they are.
  const struct {
    int w, h, factor, outPad;
  } cases[] = {{1, 1, 1, 3},   {13, 7, 1, 3},   {13, 7, 2, 3},  {13, 7, 2, 2},
               {40, 31, 2, 3}, {40, 31, 2, 4},  {1, 3, 2, 2},   {17, 9, 3, 3},
               {8, 5, 4, 3},   {1200, 4, 2, 3}, {1200, 4, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " times " +
                 std::to_string(c.factor) + ", window rows " + std::to_string(c.outPad) +
                 " pixels wider");
    // The frame has a wider pitch than its width; what lies beyond is not
    // the frame's.
    const int pitch = c.w + 5;
    std::vector<uint32_t> frame(static_cast<size_t>(pitch) * c.h), visible;
    for (uint32_t& p : frame) p = random() | 0xFF000000u;
    for (int y = 0; y < c.h; ++y)
      visible.insert(visible.end(), frame.begin() + y * pitch, frame.begin() + y * pitch + c.w);
    const int outW = c.w * c.factor, outH = c.h * c.factor, outPitch = outW + c.outPad;
    const uint32_t margin = 0x12345678u;
    std::vector<uint32_t> out(static_cast<size_t>(outPitch) * outH, margin);
    UpscaleFrame(PixelFrame{frame.data(), c.w, c.h, pitch}, c.factor, out.data(), outPitch);

    const std::vector<uint32_t> want = SdlScaled(visible, c.w, c.h, outW, outH);
    ASSERT_EQ(want.size(), static_cast<size_t>(outW) * outH);
    for (int y = 0; y < outH; ++y)
      for (int x = 0; x < outPitch; ++x) {
        const uint32_t got = out[static_cast<size_t>(y) * outPitch + x];
        const uint32_t expected = x < outW ? want[static_cast<size_t>(y) * outW + x] : margin;
        ASSERT_EQ(got, expected) << "at (" << x << ", " << y << ")";
      }
  }
}

// The CPU frame buffer in a window resized to a whole multiple of the
// drawing area, with nearest-neighbour sampling (texture filtering off, as
// the engine sets it for a whole upscale).
class WindowUpscaleTest : public SdlEngineTest {
 protected:
  void Configure() override { backend::SetRendererChoice(backend::RendererChoice::Software); }

  // What the window's surface holds, row by row.
  std::vector<uint32_t> WindowPixels(int* w, int* h) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window());
    std::vector<uint32_t> out;
    if (!surface) return out;
    *w = surface->w;
    *h = surface->h;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
      out.insert(out.end(), row, row + surface->w);
    }
    return out;
  }
};

TEST_F(WindowUpscaleTest, TheWindowShowsTheFrameEnlargedExactly) {
  renderBody = [this] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0xFF102030u);
    engine->Gfx_RenderLine(10, 10, 1190, 950, 0x80FFFF00u);
    engine->Gfx_RenderLine(0, 959, 1199, 0, 0xFFFF00FFu);
    engine->Gfx_RenderLine(1199, 0, 1199, 960, 0xFF00FF00u);  // the last column
    engine->Gfx_EndScene();
  };
  for (int factor : {2, 3}) {
    SCOPED_TRACE("factor " + std::to_string(factor));
    SDL_SetWindowSize(Window(), 1200 * factor, 960 * factor);
    ASSERT_EQ(Run(), 1);
    int frameW = 0, frameH = 0, w = 0, h = 0;
    const auto frame = ReadBack(&frameW, &frameH);
    const auto window = WindowPixels(&w, &h);
    ASSERT_EQ(w, 1200 * factor);
    ASSERT_EQ(h, 960 * factor);
    // Window pixel (x, y) shows frame pixel (x / factor, y / factor); the
    // window may keep its own alpha byte, the colours must be the frame's.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t want = frame[static_cast<size_t>(y / factor) * frameW + x / factor];
        ASSERT_EQ(window[static_cast<size_t>(y) * w + x] & 0xFFFFFFu, want & 0xFFFFFFu)
            << "window pixel (" << x << ", " << y << ")";
      }
    // The mouse still lands in drawing-area coordinates.
    PushMotion(600 * factor, 300 * factor);
    ASSERT_EQ(Run(), 1);
    float mx = 0, my = 0;
    engine->Input_GetMousePos(&mx, &my);
    EXPECT_EQ(mx, 600.0f);
    EXPECT_EQ(my, 300.0f);
  }
}

}  // namespace

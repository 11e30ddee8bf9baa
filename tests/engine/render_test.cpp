// Drawing through the real backend on the offscreen driver: the drawing
// area, lines and textured quads in a read-back frame, textures from PNG
// bytes, and handles that are bad or gone.
#include <SDL_image.h>

#include <cstring>
#include <fstream>

#include "engine_fixture.h"

namespace {

// A PNG of the given pixels (0xAARRGGBB, row by row), made with SDL_image.
std::string MakePng(int w, int h, const std::vector<uint32_t>& argb) {
  // ARGB8888 matches the 0xAARRGGBB layout of argb, so each row copies as bytes. Rows are copied
  // one by one because the surface pitch may be wider than w * 4.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<char*>(s->pixels) + y * s->pitch, &argb[y * w], w * 4);
  // The PNG is written into a fixed 64 KiB buffer, which is ample for the few-pixel images used
  // here. SDL_RWtell after the save gives the number of bytes written.
  std::vector<char> buffer(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  const int rc = IMG_SavePNG_RW(s, rw, 0);
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  // The save result is checked only after the surface and stream are released. A non-positive size
  // gives an empty string, which Texture_Load must then reject.
  EXPECT_EQ(rc, 0) << IMG_GetError();
  return std::string(buffer.data(), static_cast<size_t>(size > 0 ? size : 0));
}

hgeQuad QuadAt(float x, float y, float w, float h, HTEXTURE texture, uint32_t colour) {
  // Corners run clockwise from the top left in screen pixels. UVs span the whole texture, every
  // corner gets the same colour and z, and q{} zeroes all other fields.
  hgeQuad q{};
  const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
  const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], 0.5f, colour, us[i], vs[i]};
  q.texture = texture;
  q.blend = BLEND_DEFAULT;
  return q;
}

// The shift picks a byte of 0xAARRGGBB: 16 is red, 8 is green, 0 is blue.
uint32_t Channel(uint32_t c, int shift) {
  return (c >> shift) & 0xFF;
}

// Alpha is not compared; red, green and blue must each lie within the tolerance. std::hex after
// the location prints both colours in hex.
void ExpectColourNear(uint32_t got, uint32_t want, int tolerance, const std::string& where) {
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(static_cast<int>(Channel(got, shift)), static_cast<int>(Channel(want, shift)),
                tolerance)
        << where << std::hex << ": got " << got << " want " << want;
}

// Both drawing paths: the CPU frame buffer, and SDL's accelerated renderer
// where this machine has one (OpenGL in any form, even a software one).
class RenderTest : public SdlEngineTest,
                   public ::testing::WithParamInterface<backend::RendererChoice> {
 protected:
  void Configure() override {
    // Frame capture is turned on so ReadBack can return the drawn pixels. The accelerated run is
    // marked as one this machine may lack.
    backend::SetRendererChoice(GetParam());
    backend::SetFrameCapture(true);
    mayBeUnavailable = GetParam() == backend::RendererChoice::Accelerated;
  }
};

// Every test below runs twice, once per drawing path. The name generator gives the two runs
// readable suffixes.
INSTANTIATE_TEST_SUITE_P(Renderers, RenderTest,
                         ::testing::Values(backend::RendererChoice::Software,
                                           backend::RendererChoice::Accelerated),
                         [](const auto& info) {
                           return info.param == backend::RendererChoice::Software
                                      ? std::string("Software")
                                      : std::string("Accelerated");
                         });

TEST_P(RenderTest, TheDrawingAreaIsTheScreenSizeAndClearsToTheColour) {
  renderBody = [this] {
    engine->Gfx_BeginScene();
    // The clear must fill the whole 1200 x 960 area exactly; the first, middle and last pixels are
    // checked with no tolerance.
    engine->Gfx_Clear(0xFF102030u);
    engine->Gfx_EndScene();
  };
  ASSERT_EQ(Run(), 1);
  int w = 0, h = 0;
  const auto pixels = ReadBack(&w, &h);
  EXPECT_EQ(w, 1200);
  EXPECT_EQ(h, 960);
  int lw = 0, lh = 0;
  // The renderer's logical size must equal the drawing area as well.
  SDL_RenderGetLogicalSize(TheBackend().renderer.WindowRenderer(), &lw, &lh);
  EXPECT_EQ(lw, 1200);
  EXPECT_EQ(lh, 960);
  for (size_t i : {size_t(0), pixels.size() / 2, pixels.size() - 1})
    ExpectColourNear(pixels[i], 0xFF102030u, 0, "pixel " + std::to_string(i));
}

TEST_P(RenderTest, LinesLandOnTheirPixelsBlendedByAlpha) {
  renderBody = [this] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0xFF000040u);
    engine->Gfx_RenderLine(100, 100, 200, 100, 0xFFFF0000u);
    engine->Gfx_RenderLine(300, 50, 300, 150, 0x80FFFFFFu);
    engine->Gfx_RenderLine(1100, 900, 1300, 900, 0xFF00FF00u);  // runs off the right edge
    // Two joined half-white lines: their shared corner is blended once.
    engine->Gfx_RenderLine(400, 400, 500, 450, 0x80FFFFFFu);
    engine->Gfx_RenderLine(500, 450, 600, 400, 0x80FFFFFFu);
    engine->Gfx_EndScene();
  };
  ASSERT_EQ(Run(), 1);
  const auto px = ReadBack();
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 1200 + x]; };
  // A line from x = 100 to 200 lights pixels 100 to 199: the end pixel is left out, which is
  // checked at 200 below.
  ExpectColourNear(at(100, 100), 0xFFFF0000u, 0, "line start");
  ExpectColourNear(at(199, 100), 0xFFFF0000u, 0, "line end - 1");
  ExpectColourNear(at(150, 101), 0xFF000040u, 0, "below the line");
  // Half-white over 0x000040: red and green get about 255 * 128/255 = 0x80. Blue gets 0x80 plus
  // 0x40 * 127/255, about 0x20, which makes 0xFF8080A0.
  ExpectColourNear(at(300, 100), 0xFF808080u + 0x20, 2, "half white over dark blue");
  // The line toward x = 1300 is clipped, still lighting the last column, 1199.
  ExpectColourNear(at(1199, 900), 0xFF00FF00u, 0, "clipped at the edge");
  ExpectColourNear(at(299, 100), 0xFF000040u, 0, "beside the vertical line");
  ExpectColourNear(at(200, 100), 0xFF000040u, 0, "the end pixel is left out");
  // The point (500, 450) ends the first line, where it is left out, and starts the second. It is
  // therefore blended once and matches a single half-white pixel.
  ExpectColourNear(at(500, 450), 0xFF808080u + 0x20, 2, "the joined corner, blended once");
  ExpectColourNear(at(600, 400), 0xFF000040u, 0, "the last end pixel is left out");
}

TEST_P(RenderTest, TexturedQuadsMultiplyByVertexColourAndBlend) {
  // Left half red, right half blue, 8 x 4.
  std::vector<uint32_t> image(8 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) image[y * 8 + x] = x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
  const std::string png = MakePng(8, 4, image);
  // Loading from memory bytes must keep the PNG's size of 8 x 4.
  const HTEXTURE texture = engine->Texture_Load(png.data(), static_cast<uint32_t>(png.size()));
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(engine->Texture_GetWidth(texture), 8);
  EXPECT_EQ(engine->Texture_GetHeight(texture), 4);

  renderBody = [&] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0xFF00FF00u);
    hgeQuad opaque = QuadAt(10, 10, 8, 4, texture, 0xFFFFFFFFu);
    engine->Gfx_RenderQuad(&opaque);
    // At alpha 0x80 over green: red gives 255 * 128/255 = 0x80 and green keeps 255 * 127/255 =
    // 0x7F, hence 0xFF807F00. The blue half gives 0xFF007F80 the same way.
    hgeQuad half = QuadAt(40, 10, 8, 4, texture, 0x80FFFFFFu);
    engine->Gfx_RenderQuad(&half);
    // A grey vertex colour multiplies each texel channel by 128/255, so red becomes 0x80.
    hgeQuad tinted = QuadAt(70, 10, 8, 4, texture, 0xFF808080u);
    engine->Gfx_RenderQuad(&tinted);
    hgeQuad plain = QuadAt(100, 10, 8, 4, 0, 0xFFFFFF00u);  // no texture: colour only
    engine->Gfx_RenderQuad(&plain);
    // A line after the quads is drawn over them.
    engine->Gfx_RenderLine(10, 12, 18, 12, 0xFFFFFFFFu);
    engine->Gfx_EndScene();
  };
  ASSERT_EQ(Run(), 1);
  const auto px = ReadBack();
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 1200 + x]; };
  ExpectColourNear(at(11, 11), 0xFFFF0000u, 2, "opaque left texel");
  ExpectColourNear(at(16, 11), 0xFF0000FFu, 2, "opaque right texel");
  ExpectColourNear(at(16, 12), 0xFFFFFFFFu, 0, "line over the quad");
  ExpectColourNear(at(41, 11), 0xFF807F00u, 3, "half red over green");
  ExpectColourNear(at(46, 11), 0xFF007F80u, 3, "half blue over green");
  ExpectColourNear(at(71, 11), 0xFF800000u, 3, "red times grey");
  ExpectColourNear(at(101, 11), 0xFFFFFF00u, 0, "untextured yellow");
  ExpectColourNear(at(9, 11), 0xFF00FF00u, 0, "left of the first quad");
  ExpectColourNear(at(11, 14), 0xFF00FF00u, 0, "below the first quad");
  engine->Texture_Free(texture);
}

TEST_P(RenderTest, TexturesComeFromResourcesAndBadImagesGiveNone) {
  TempDir dir;
  // Named loads read from the resource folder; the backslash in "graphics\\house.png" must find
  // the file written with '/'.
  backend::SetResourceDirectory(dir.Path());
  const std::string png = MakePng(5, 3, std::vector<uint32_t>(15, 0xFFFFFFFFu));
  std::filesystem::create_directories(dir.File("graphics"));
  std::ofstream(dir.File("graphics/house.png"), std::ios::binary) << png;
  std::ofstream(dir.File("graphics/garbage.png"), std::ios::binary) << "this is not an image";

  const HTEXTURE house = engine->Texture_Load("graphics\\house.png");
  ASSERT_NE(house, 0u);
  EXPECT_EQ(engine->Texture_GetWidth(house), 5);
  EXPECT_EQ(engine->Texture_GetHeight(house), 3);

  // The first half of a valid PNG has a good header but no full image data.
  const std::string truncated = png.substr(0, png.size() / 2);
  EXPECT_EQ(engine->Texture_Load("graphics/garbage.png"), 0u);
  EXPECT_EQ(engine->Texture_Load("graphics/missing.png"), 0u);
  EXPECT_EQ(engine->Texture_Load("garbage bytes", 13), 0u);
  EXPECT_EQ(engine->Texture_Load(truncated.data(), static_cast<uint32_t>(truncated.size())), 0u);
  EXPECT_EQ(engine->Texture_Load(nullptr), 0u);
  // None of the failed loads may keep a resource it read.
  EXPECT_EQ(EngineResources().Outstanding(), 0) << "a resource read for a texture was kept";
  engine->Texture_Free(house);
}

TEST_P(RenderTest, FreedAndUnknownTexturesAreHarmless) {
  const std::string png = MakePng(2, 2, std::vector<uint32_t>(4, 0xFFFF0000u));
  const HTEXTURE texture = engine->Texture_Load(png.data(), static_cast<uint32_t>(png.size()));
  ASSERT_NE(texture, 0u);
  engine->Texture_Free(texture);
  const HTEXTURE next = engine->Texture_Load(png.data(), static_cast<uint32_t>(png.size()));
  // A freed handle that came back for a new texture would let stale handles draw the wrong image.
  EXPECT_NE(next, texture) << "a freed handle must not come back for another texture";
  // Freeing or sizing a freed, zero or never-issued handle must do nothing and report size 0.
  for (HTEXTURE bad : {texture, HTEXTURE(0), HTEXTURE(999), HTEXTURE(0xFFFFFFFFu)}) {
    engine->Texture_Free(bad);
    EXPECT_EQ(engine->Texture_GetWidth(bad), 0);
    EXPECT_EQ(engine->Texture_GetHeight(bad), 0);
  }
  renderBody = [&] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0);
    hgeQuad gone = QuadAt(0, 0, 2, 2, texture, 0xFFFFFFFFu);
    // Quads with a dead or unknown texture, and a null quad, draw nothing and leave the cleared
    // black.
    engine->Gfx_RenderQuad(&gone);
    hgeQuad unknown = QuadAt(4, 0, 2, 2, 777, 0xFFFFFFFFu);
    engine->Gfx_RenderQuad(&unknown);
    engine->Gfx_RenderQuad(nullptr);
    engine->Gfx_EndScene();
  };
  ASSERT_EQ(Run(), 1);
  const auto px = ReadBack();
  ExpectColourNear(px[1200 + 1], 0xFF000000u, 0, "freed texture drew");
  ExpectColourNear(px[1200 + 5], 0xFF000000u, 0, "unknown texture drew");
  engine->Texture_Free(next);
}

TEST_P(RenderTest, AFreedTextureStillDrawsTheQuadsQueuedBeforeTheFree) {
  const std::string png = MakePng(2, 2, std::vector<uint32_t>(4, 0xFFFF0000u));
  const HTEXTURE texture = engine->Texture_Load(png.data(), static_cast<uint32_t>(png.size()));
  ASSERT_NE(texture, 0u);
  renderBody = [&] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0);
    hgeQuad queued = QuadAt(10, 10, 2, 2, texture, 0xFFFFFFFFu);
    // The quad is queued while the texture is alive and must still draw after the free in the same
    // scene. The quad queued after the free must not draw.
    engine->Gfx_RenderQuad(&queued);
    engine->Texture_Free(texture);
    EXPECT_EQ(engine->Texture_GetWidth(texture), 0) << "the handle is dead at once";
    hgeQuad late = QuadAt(20, 10, 2, 2, texture, 0xFFFFFFFFu);
    engine->Gfx_RenderQuad(&late);
    engine->Gfx_EndScene();
  };
  ASSERT_EQ(Run(), 1);
  const auto px = ReadBack();
  ExpectColourNear(px[11 * 1200 + 11], 0xFFFF0000u, 2, "the quad queued before the free");
  ExpectColourNear(px[11 * 1200 + 21], 0xFF000000u, 0, "a quad after the free");

  // The next frame draws the queued quad no more, and the texture is gone.
  renderBody = [&] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0);
    // The same handle a frame later draws nothing: the texture went with the last frame that used
    // it.
    hgeQuad again = QuadAt(10, 10, 2, 2, texture, 0xFFFFFFFFu);
    engine->Gfx_RenderQuad(&again);
    engine->Gfx_EndScene();
  };
  ASSERT_EQ(Run(), 1);
  ExpectColourNear(ReadBack()[11 * 1200 + 11], 0xFF000000u, 0, "the freed texture a frame later");
}

TEST_P(RenderTest, FullyTransparentQuadsAreNotDrawnAndChangeNoFrame) {
  const std::string png = MakePng(2, 2, std::vector<uint32_t>(4, 0xFFFF0000u));
  const HTEXTURE texture = engine->Texture_Load(png.data(), static_cast<uint32_t>(png.size()));
  ASSERT_NE(texture, 0u);
  // The scene is drawn three times: plain, then with quads that are transparent at every corner,
  // then with one corner at alpha 1.
  enum { PLAIN, WITH_TRANSPARENT, WITH_ONE_CORNER } frame = PLAIN;
  renderBody = [&] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0xFF204060u);
    hgeQuad seen = QuadAt(10, 10, 2, 2, texture, 0xFFFFFFFFu);
    engine->Gfx_RenderQuad(&seen);
    if (frame != PLAIN) {
      // Transparent at every corner, textured or not: nothing to see.
      hgeQuad gone = QuadAt(100, 100, 50, 50, texture, 0x00FFFFFFu);
      engine->Gfx_RenderQuad(&gone);
      hgeQuad plain = QuadAt(200, 100, 50, 50, 0, 0x00FF0000u);
      engine->Gfx_RenderQuad(&plain);
    }
    if (frame == WITH_ONE_CORNER) {
      hgeQuad faint = QuadAt(300, 100, 50, 50, texture, 0x00FFFFFFu);
      faint.v[2].colour = 0x01FFFFFFu;
      engine->Gfx_RenderQuad(&faint);
    }
    engine->Gfx_EndScene();
  };
  ASSERT_EQ(Run(), 1);
  // FramesShown counts frames actually shown. An unchanged frame is not shown again, so a count
  // that stays level means the transparent quads were dropped before they changed the frame.
  const long long shown = backend::FramesShown();
  frame = WITH_TRANSPARENT;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(backend::FramesShown(), shown) << "transparent quads made the frame count as changed";
  const auto px = ReadBack();
  ExpectColourNear(px[120 * 1200 + 120], 0xFF204060u, 0, "under the transparent textured quad");
  ExpectColourNear(px[120 * 1200 + 220], 0xFF204060u, 0, "under the transparent plain quad");
  ExpectColourNear(px[11 * 1200 + 11], 0xFFFF0000u, 2, "the visible quad");
  frame = WITH_ONE_CORNER;
  ASSERT_EQ(Run(), 1);
  // Alpha 1 on a single corner is enough to keep the quad, so that frame differs and is shown.
  EXPECT_EQ(backend::FramesShown(), shown + 1) << "a quad with one corner of alpha 1 was dropped";
  engine->Texture_Free(texture);
}

TEST_P(RenderTest, QuadsWithAbsurdCoordinatesAreSkipped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  renderBody = [&] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0);
    // A NaN corner and a quad 6e30 px wide must both be skipped; drawing the huge one would whiten
    // the centre pixel.
    hgeQuad bad = QuadAt(nan, 0, 10, 10, 0, 0xFFFFFFFFu);
    engine->Gfx_RenderQuad(&bad);
    hgeQuad huge = QuadAt(-3e30f, -3e30f, 6e30f, 6e30f, 0, 0xFFFFFFFFu);
    engine->Gfx_RenderQuad(&huge);
    engine->Gfx_EndScene();
  };
  ASSERT_EQ(Run(), 1);
  const auto px = ReadBack();
  ExpectColourNear(px[600 * 1200 + 600], 0xFF000000u, 0, "centre");
}

// Which drawing path the window gets, and the SDL hints the accelerated
// path sets for itself unless the user set them.
class RendererChoiceTest : public SdlEngineTest {
 protected:
  // Setting initiate to false lets each test start the engine itself after setting the
  // environment.
  RendererChoiceTest() { initiate = false; }
  void TearDown() override {
    // Environment and hints are reset after the base teardown, so later tests start with SDL's
    // defaults.
    SdlEngineTest::TearDown();
    for (const char* name :
         {SDL_HINT_RENDER_DRIVER, SDL_HINT_RENDER_LINE_METHOD, SDL_HINT_RENDER_BATCHING}) {
      unsetenv(name);
      SDL_ResetHint(name);
    }
  }
};

TEST_F(RendererChoiceTest, SdlRenderDriverIsHonouredAndTheUsersLineMethodKept) {
  struct Case {
    const char* renderDriver;
    const char* userLineMethod;  // SDL_RENDER_LINE_METHOD in the environment, or null
    bool cpuFrame;
    const char* lineMethod;  // the hint SDL's renderer was made with
  } cases[] = {
      {"opengl", nullptr, false, "2"},  // "lines": real GL lines
      {"opengl", "3", false, "3"},      // the user's own choice stays
      {"software", nullptr, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.renderDriver) + " " + (c.userLineMethod ? c.userLineMethod : ""));
    setenv(SDL_HINT_RENDER_DRIVER, c.renderDriver, 1);
    if (c.userLineMethod) setenv(SDL_HINT_RENDER_LINE_METHOD, c.userLineMethod, 1);
    // Only the opengl cases may fail to start, on an offscreen driver without OpenGL; a software
    // request must always start.
    if (!engine->System_Initiate()) {
      // No OpenGL on this machine's offscreen driver: nothing to choose.
      EXPECT_FALSE(c.cpuFrame) << engine->System_GetErrorMessage();
    } else {
      EXPECT_EQ(backend::UsesSoftwareFrame(), c.cpuFrame) << backend::RendererDescription();
      // Whichever path the renderer takes, its description must say that it followed
      // SDL_RENDER_DRIVER.
      EXPECT_NE(backend::RendererDescription().find("as SDL_RENDER_DRIVER asks"), std::string::npos)
          << backend::RendererDescription();
      if (c.lineMethod) {
        const char* method = SDL_GetHint(SDL_HINT_RENDER_LINE_METHOD);
        EXPECT_STREQ(method ? method : "", c.lineMethod);
        const char* batching = SDL_GetHint(SDL_HINT_RENDER_BATCHING);
        EXPECT_STREQ(batching ? batching : "", "1");
      }
    }
    engine->System_Shutdown();
    unsetenv(SDL_HINT_RENDER_DRIVER);
    unsetenv(SDL_HINT_RENDER_LINE_METHOD);
  }
}

// The display's OpenGL renderer string, found here on its own; empty when
// no OpenGL context can be made.
std::string DisplayOpenGl() {
  // A hidden 16 x 16 window serves only to make a context. glGetString is looked up through SDL,
  // so the test needs no GL headers or library link.
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  std::string name;
  if (context) {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (text) name = reinterpret_cast<const char*>(text);
    SDL_GL_DeleteContext(context);
  }
  if (window) SDL_DestroyWindow(window);
  return name;
}

TEST_F(RendererChoiceTest, OnlyARealGpuGetsTheAcceleratedPathUnasked) {
  ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorMessage();
  const std::string gl = DisplayOpenGl();
  // llvmpipe and softpipe are software rasterisers. With them, or with no OpenGL at all, the
  // engine must pick the CPU frame buffer unasked.
  const bool softwareGl =
      gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos;
  EXPECT_EQ(backend::UsesSoftwareFrame(), gl.empty() || softwareGl)
      << "display OpenGL \"" << gl << "\", chosen: " << backend::RendererDescription();
  if (softwareGl) {
    // When a software rasteriser is turned down, the description must name it.
    EXPECT_NE(backend::RendererDescription().find(gl), std::string::npos)
        << "the log line should name the rasteriser: " << backend::RendererDescription();
  }
}

class UnchangedFrameTest : public SdlEngineTest {};

// Each step makes one change, or none, before a frame. Only frames that differ from the last one
// shown, or that follow an expose, a freed texture or capture being turned on, count as shown.
TEST_F(UnchangedFrameTest, OnlyChangedFramesAreDrawnAndShownAgain) {
  const std::string png = MakePng(4, 4, std::vector<uint32_t>(16, 0xFFFF0000u));
  const HTEXTURE texture = engine->Texture_Load(png.data(), static_cast<uint32_t>(png.size()));
  ASSERT_NE(texture, 0u);
  uint32_t lineColour = 0xFFFFFFFFu;
  HTEXTURE drawn = texture;
  renderBody = [&] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0);
    engine->Gfx_RenderLine(0, 50, 100, 50, lineColour);
    hgeQuad q = QuadAt(200, 200, 4, 4, drawn, 0xFFFFFFFFu);
    engine->Gfx_RenderQuad(&q);
    engine->Gfx_EndScene();
  };
  // Each pixel call reads the whole frame back; it is used only twice, after the loop.
  auto pixel = [&](int x, int y) { return ReadBack()[static_cast<size_t>(y) * 1200 + x]; };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool shown;
  } steps[] = {
      {"the first frame", [] {}, true},
      {"the same frame", [] {}, false},
      {"the same again", [] {}, false},
      {"another line colour", [&] { lineColour = 0xFF00FF00u; }, true},
      {"unchanged after that", [] {}, false},
      {"the window exposed", [&] { PushWindowEvent(SDL_WINDOWEVENT_EXPOSED); }, true},
      {"its texture freed", [&] { engine->Texture_Free(texture); }, true},
      {"capture turned on", [] { backend::SetFrameCapture(true); }, true},
  };
  for (const Step& s : steps) {
    s.change();
    const long long shownBefore = backend::FramesShown();
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(backend::FramesShown() - shownBefore, s.shown ? 1 : 0) << s.what;
  }
  ExpectColourNear(pixel(10, 50), 0xFF00FF00u, 0, "the line as last drawn");
  // Freeing the texture removes its quad from the next frame, so the quad's pixel is back to
  // black.
  ExpectColourNear(pixel(201, 201), 0xFF000000u, 0, "the freed texture's quad is gone");

  // With skipping off, each of the three unchanged frames is shown.
  backend::SetSkipUnchangedFrames(false);
  const long long shownBefore = backend::FramesShown();
  ASSERT_EQ(Run(3), 3);
  EXPECT_EQ(backend::FramesShown() - shownBefore, 3) << "with skipping off every frame is drawn";
}

}  // namespace

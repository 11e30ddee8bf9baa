// The headless backend: the real pack read as the SDL backend reads it,
// textures decoded for their real sizes, the frame loop with its clock,
// hooks and injected input, drawing counted, and the two OS calls.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/password.h"
#include "engine/common/backend_control.h"
#include "engine/headless/drawing_counts.h"
#include "gfx/engine.h"
#include "gfx/os.h"

namespace {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend::ResetControls();
    backend::SetResourceDirectory(QP_PACK_DIR);
    engine = hgeCreate(ENGINE_VERSION);
    ASSERT_NE(engine, nullptr);
    engine->System_SetState(STATE_SCREEN_WIDTH, 1200);
    engine->System_SetState(STATE_SCREEN_HEIGHT, 960);
    engine->System_SetState(STATE_FPS, 50);
    engine->System_SetState(STATE_FRAME_FUNC, &HeadlessTest::Frame);
    engine->System_SetState(STATE_RENDER_FUNC, &HeadlessTest::Render);
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorMessage();
    seen.clear();
    endAfter = -1;
  }
  void TearDown() override {
    backend::ResetControls();
    engine->Release();
  }

  // What each frame saw of the engine.
  struct Seen {
    float delta;
    float x, y;
    bool leftHeld;
    int key;
  };
  static bool Frame() {
    float x = 0, y = 0;
    Engine()->Input_GetMousePos(&x, &y);
    seen.push_back({Engine()->Timer_GetDelta(), x, y, Engine()->Input_GetKeyState(KEY_LBUTTON),
                    Engine()->Input_GetKey()});
    return static_cast<int>(seen.size()) == endAfter;
  }
  static bool Render() {
    if (Engine()->Gfx_BeginScene(0)) {
      Engine()->Gfx_Clear(0);
      Engine()->Gfx_RenderLine(0, 0, 10, 10);
      Engine()->Gfx_EndScene();
    }
    ++renders;
    return false;
  }
  static hgeEngine* Engine() { return engine; }

  static inline hgeEngine* engine = nullptr;
  static inline std::vector<Seen> seen;
  static inline int endAfter = -1;
  static inline int renders = 0;
};

// The size of an image file decoded straight from the loose assets the pack
// was built from.
void DecodedSize(const std::string& file, int* w, int* h) {
  SDL_Surface* image = IMG_Load((std::string(QP_ASSET_DIR) + "/" + file).c_str());
  ASSERT_NE(image, nullptr) << file << ": " << IMG_GetError();
  *w = image->w;
  *h = image->h;
  SDL_FreeSurface(image);
}

TEST_F(HeadlessTest, ReadsTheRealPackAndDecodesItsImages) {
  ASSERT_TRUE(engine->Resource_AttachPack("Graphics.paq", PackPassword().c_str()));
  for (const char* file : {"graphics/building.png", "graphics/pelmora.png", "graphics/font.png",
                           "graphics/fontsmall.png"}) {
    int w = 0, h = 0;
    DecodedSize(file, &w, &h);
    // The program's names use backslashes.
    std::string name = file;
    name[8] = '\\';
    const HTEXTURE texture = engine->Texture_Load(name.c_str());
    ASSERT_NE(texture, 0u) << name;
    EXPECT_EQ(engine->Texture_GetWidth(texture), w) << name;
    EXPECT_EQ(engine->Texture_GetHeight(texture), h) << name;
    engine->Texture_Free(texture);
    EXPECT_EQ(engine->Texture_GetWidth(texture), 0) << "a freed texture has no size";
  }
  // A font description is a resource but no image; a missing file is
  // neither.
  uint32_t size = 0;
  void* description = engine->Resource_Load("graphics\\fontsmall.fnt", &size);
  ASSERT_NE(description, nullptr);
  EXPECT_GT(size, 100u);
  EXPECT_EQ(std::string(static_cast<const char*>(description), 9), "[HGEFONT]");
  engine->Resource_Free(description);
  EXPECT_EQ(engine->Texture_Load("graphics\\fontsmall.fnt"), 0u);
  EXPECT_EQ(engine->Texture_Load("graphics\\missing.png"), 0u);
}

TEST_F(HeadlessTest, AWrongPasswordOpensNothing) {
  EXPECT_FALSE(engine->Resource_AttachPack("Graphics.paq", "not the password"));
  EXPECT_EQ(engine->Resource_Load("graphics\\fontsmall.fnt"), nullptr);
}

TEST_F(HeadlessTest, FramesRunWithTheClockAndTheInjectedInput) {
  // Without a manual clock every frame lasts the frame rate's period.
  EXPECT_EQ(backend::RunFrames(2), 2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0].delta, 0.02f);
  EXPECT_EQ(renders, 2);

  seen.clear();
  backend::UseManualClock(0.4f);
  backend::SetBeforeFrameHook([](long long frame) {
    if (frame == 3) {
      backend::InjectMouseMove(5000, -20);  // beyond the drawing area
      backend::InjectKey(KEY_LBUTTON, true);
    }
    if (frame == 4) backend::InjectClick(KEY_F);
    return true;
  });
  std::vector<long long> after;
  backend::SetAfterFrameHook([&](long long frame) { after.push_back(frame); });
  bool ended = true;
  EXPECT_EQ(backend::RunFrames(3, &ended), 3);
  EXPECT_FALSE(ended);
  EXPECT_EQ(after, (std::vector<long long>{2, 3, 4}));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0].delta, 0.4f);
  EXPECT_FALSE(seen[0].leftHeld);
  // The pointer is clamped to the drawing area; the press is the frame's
  // key and stays held.
  EXPECT_EQ(seen[1].x, 1199.0f);
  EXPECT_EQ(seen[1].y, 0.0f);
  EXPECT_TRUE(seen[1].leftHeld);
  EXPECT_EQ(seen[1].key, KEY_LBUTTON);
  EXPECT_TRUE(seen[2].leftHeld);
  EXPECT_EQ(seen[2].key, KEY_F) << "a click within a frame is that frame's key";
  EXPECT_TRUE(engine->Input_IsMouseOver());
}

TEST_F(HeadlessTest, TheLoopEndsAsTheSdlLoopEnds) {
  struct Case {
    const char* what;
    int limit;        // System_Start's frame limit
    int hookStopsAt;  // the before-frame hook says no at this frame; -1 never
    int frameEnds;    // the frame callback ends the loop at this frame; -1 never
    bool close;       // a window close is injected before the second frame
    int frames, renderedFrames;
  } cases[] = {
      {"frame limit", 5, -1, -1, false, 5, 5},
      {"the hook says no", 0, 3, -1, false, 3, 3},
      {"the frame callback ends it, unrendered", 0, -1, 4, false, 4, 3},
      {"a window close", 0, -1, -1, true, 1, 1},
  };
  for (const Case& c : cases) {
    seen.clear();
    renders = 0;
    endAfter = c.frameEnds;
    long long first = -1;
    backend::ResetControls();
    backend::UseManualClock(0.02f);
    backend::SetFrameLimit(c.limit);
    backend::SetBeforeFrameHook([&](long long frame) {
      if (first < 0) first = frame;
      if (c.close && frame == first + 1) backend::InjectWindowClose();
      return c.hookStopsAt < 0 || frame - first < c.hookStopsAt;
    });
    EXPECT_TRUE(engine->System_Start()) << c.what;
    EXPECT_EQ(static_cast<int>(seen.size()), c.frames) << c.what;
    EXPECT_EQ(renders, c.renderedFrames) << c.what;
  }
}

TEST_F(HeadlessTest, CountsDrawingInsteadOfDrawing) {
  headless::ResetDrawingCounts();
  backend::UseManualClock(0.02f);
  EXPECT_EQ(backend::RunFrames(4), 4);
  // Outside a scene too, as the tour measuring draws.
  engine->Gfx_RenderLine(1, 1, 2, 2);
  hgeQuad quad{};
  engine->Gfx_RenderQuad(&quad);
  engine->Gfx_RenderQuad(nullptr);
  const headless::DrawingCounts counts = headless::Drawing();
  EXPECT_EQ(counts.scenesBegun, 4);
  EXPECT_EQ(counts.scenesEnded, 4);
  EXPECT_EQ(counts.clears, 4);
  EXPECT_EQ(counts.lines, 5);
  EXPECT_EQ(counts.quads, 1);
  EXPECT_EQ(backend::FramesShown(), 4);
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  EXPECT_FALSE(backend::ReadFrame(&pixels, &w, &h)) << "nothing is drawn, so nothing is read";
}

TEST_F(HeadlessTest, TheOsCallsGoToTheHooksOrFailSaying) {
  // No hooks: no box can be shown and nothing is started.
  EXPECT_EQ(OS_MessageBox("text", "caption", MB_FLAG_OK), 0);
  EXPECT_LE(OS_StartProgram("Explorer https://example.org/", SHOW_CURRENT), 31u);

  std::vector<std::string> boxes, starts;
  backend::SetMessageBoxHook([&](const std::string& text, const std::string& caption, unsigned) {
    boxes.push_back(caption + ": " + text);
    return 1;
  });
  backend::SetProgramStarterHook([&](const backend::StartRequest& request) {
    std::string seen = request.commandLine + " / " + std::to_string(request.showMode) + " /";
    for (const std::string& field : request.fields) seen += " [" + field + "]";
    starts.push_back(seen + (request.webPage ? " web page" : ""));
    return 33u;
  });
  // A button held when the box opens is released by the time it closes.
  backend::InjectKey(KEY_LBUTTON, true);
  backend::UseManualClock(0.02f);
  backend::RunFrames(1);
  ASSERT_TRUE(engine->Input_GetKeyState(KEY_LBUTTON));
  EXPECT_EQ(OS_MessageBox("Can't load graphics.", "Error", MB_FLAG_ICON_ERROR), 1);
  EXPECT_FALSE(engine->Input_GetKeyState(KEY_LBUTTON));
  EXPECT_EQ(OS_StartProgram("Explorer https://example.org/", SHOW_CURRENT), 33u);
  EXPECT_EQ(OS_StartProgram("\"my tool\" a", SHOW_NORMAL), 33u);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Error: Can't load graphics."}));
  EXPECT_EQ(starts,
            (std::vector<std::string>{
                "Explorer https://example.org/ / 5 / [Explorer] [https://example.org/] web page",
                "\"my tool\" a / 1 / [my tool] [a]"}));
}

TEST_F(HeadlessTest, NothingLoadsOrDrawsBeforeInitiateOrAfterTheLastRelease) {
  hgeEngine* second = hgeCreate(ENGINE_VERSION);
  EXPECT_EQ(second, engine) << "one engine per process";
  second->Release();
  EXPECT_TRUE(engine->Gfx_BeginScene(0)) << "one reference is still held";
  engine->Gfx_EndScene();
  engine->Release();  // the last: the engine shuts down
  engine = hgeCreate(ENGINE_VERSION);
  ASSERT_TRUE(engine->Resource_AttachPack("Graphics.paq", PackPassword().c_str()));
  EXPECT_EQ(engine->Texture_Load("graphics\\building.png"), 0u);
  EXPECT_FALSE(engine->Gfx_BeginScene(0));
  EXPECT_FALSE(engine->System_Start());
  engine->System_SetState(STATE_SCREEN_WIDTH, 0);
  EXPECT_FALSE(engine->System_Initiate());
  EXPECT_NE(std::string(engine->System_GetErrorMessage()).find("0 x"), std::string::npos);
  engine->System_SetState(STATE_SCREEN_WIDTH, 1200);
  ASSERT_TRUE(engine->System_Initiate());
  EXPECT_NE(engine->Texture_Load("graphics\\building.png"), 0u);
}

}  // namespace

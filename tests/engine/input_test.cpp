// Input through the real backend: real SDL events pushed onto SDL's queue
// and the injected input of the backend controls, frame by frame.
#include "engine_fixture.h"
#include "gfx/os.h"

namespace {

// One record per frame: the frame's new key (0 if none), whether `watched` is down, whether the
// pointer is over the window, and the pointer in drawing-area coordinates.
struct Seen {
  int key;
  bool held;  // the watched key
  bool over;
  float x, y;
};

// Input comes either as real SDL events on SDL's queue or as the backend's
// injected input; the scenarios run through both.
enum class Source { PUSHED, INJECTED };
// Each scenario loops over both sources, so pushed SDL events and injected input must produce
// identical frames.
const Source SOURCES[] = {Source::PUSHED, Source::INJECTED};
const char* Name(Source s) {
  return s == Source::PUSHED ? "pushed SDL events" : "injected input";
}

// SetUp runs the base SetUp first, then replaces frameBody so that every frame appends exactly one
// Seen and never ends the loop.
class InputTest : public SdlEngineTest {
 protected:
  void SetUp() override {
    SdlEngineTest::SetUp();
    frameBody = [this] {
      float x = 0, y = 0;
      engine->Input_GetMousePos(&x, &y);
      seen.push_back({engine->Input_GetKey(), engine->Input_GetKeyState(watched),
                      engine->Input_IsMouseOver(), x, y});
      return false;
    };
  }
  // Runs one frame and returns what it recorded; if no record was added, the expectation fails and
  // an empty Seen is returned instead of reading past an empty vector.
  Seen Frame() {
    const size_t before = seen.size();
    Run(1);
    EXPECT_EQ(seen.size(), before + 1);
    return seen.empty() ? Seen{} : seen.back();
  }
  void Down(Source s, int key) { Send(s, key, true); }
  void Up(Source s, int key) { Send(s, key, false); }

  int watched = KEY_LBUTTON;
  std::vector<Seen> seen;

 private:
  // Injected input goes straight to the backend. Pushed input becomes an SDL button event at (10,
  // 10) for the two mouse buttons, or a key event for a letter: KEY_F gives SDLK_a + 5, which is
  // SDLK_f, because SDL's letter keycodes are consecutive.
  void Send(Source s, int key, bool down) {
    if (s == Source::INJECTED) {
      backend::InjectKey(key, down);
    } else if (key == KEY_LBUTTON || key == KEY_RBUTTON) {
      PushButton(key == KEY_LBUTTON ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, down, 10, 10);
    } else {
      // Only letters can be pushed as keys; any other key fails the test and returns from Send
      // without sending anything.
      ASSERT_TRUE(key >= KEY_A && key <= KEY_Z);
      PushKey(SDLK_a + (key - KEY_A), down);
    }
  }
};

// Down and up both arrive before the same frame, so that frame must see the key without it still
// being held.
TEST_F(InputTest, AQuickClickIsTheKeyOfExactlyOneFrame) {
  for (Source s : SOURCES) {
    for (int key : {KEY_LBUTTON, KEY_RBUTTON, KEY_F}) {
      watched = key;
      // A frame with no input first, so the previous iteration's key cannot be mistaken for this
      // iteration's key.
      Frame();  // a quiet frame first
      Down(s, key);
      Up(s, key);
      const Seen first = Frame();
      EXPECT_EQ(first.key, key) << Name(s);
      EXPECT_FALSE(first.held) << Name(s) << ": released within the frame";
      EXPECT_EQ(Frame().key, 0) << Name(s) << ": reported twice";
    }
  }
}

TEST_F(InputTest, AHeldButtonIsReportedOnceAndHeldUntilReleased) {
  for (Source s : SOURCES) {
    Down(s, KEY_LBUTTON);
    const Seen first = Frame();
    EXPECT_EQ(first.key, KEY_LBUTTON) << Name(s);
    EXPECT_TRUE(first.held) << Name(s);
    for (int i = 0; i < 3; ++i) {
      const Seen held = Frame();
      EXPECT_EQ(held.key, 0) << Name(s) << ": a held button repeats";
      EXPECT_TRUE(held.held) << Name(s);
    }
    Up(s, KEY_LBUTTON);
    const Seen released = Frame();
    EXPECT_EQ(released.key, 0) << Name(s);
    EXPECT_FALSE(released.held) << Name(s);
  }
}

// SDL's auto-repeat events carry the repeat flag; they must keep the key held without reporting it
// again as a new key.
TEST_F(InputTest, KeyboardAutoRepeatIsNotANewKey) {
  watched = KEY_F;
  PushKey(SDLK_f, true);
  EXPECT_EQ(Frame().key, KEY_F);
  PushKey(SDLK_f, true, /*repeat=*/true);
  PushKey(SDLK_f, true, /*repeat=*/true);
  const Seen repeated = Frame();
  EXPECT_EQ(repeated.key, 0);
  EXPECT_TRUE(repeated.held);
  PushKey(SDLK_f, false);
  EXPECT_FALSE(Frame().held);
}

// What a key sends under other layouts: its symbol, at its position.
TEST_F(InputTest, KeysAreTheirLatinLetterOrElseTheirPosition) {
  const struct {
    const char* layout;
    SDL_Keycode symbol;
    SDL_Scancode position;
    int expected;
  } keys[] = {
      {"US, F", SDLK_f, SDL_SCANCODE_F, KEY_F},
      {"Dvorak, F (where QWERTY has Y)", SDLK_f, SDL_SCANCODE_Y, KEY_F},
      {"Dvorak, U (where QWERTY has F)", SDLK_u, SDL_SCANCODE_F, 'U'},
      {"AZERTY, A (where QWERTY has Q)", SDLK_a, SDL_SCANCODE_Q, KEY_A},
      {"Russian, Cyrillic a on the F key", 0x430, SDL_SCANCODE_F, KEY_F},
      {"Greek, phi on the F key", 0x3C6, SDL_SCANCODE_F, KEY_F},
      {"Russian, Cyrillic zhe on the ; key", 0x436, SDL_SCANCODE_SEMICOLON, 0},
      {"AZERTY, & on the 1 key", SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},
      {"AZERTY, a grave on the 0 key", 0xE0, SDL_SCANCODE_0, '0'},
      {"any, Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE},
      {"unusual, no symbol on the Backspace key", SDLK_UNKNOWN, SDL_SCANCODE_BACKSPACE,
       KEY_BACKSPACE},
      {"German, o umlaut on the ; key", 0xF6, SDL_SCANCODE_SEMICOLON, 0},
  };
  for (const auto& k : keys) {
    // Keys that map to nothing expect 0, so the test watches KEY_F instead and checks that it does
    // not become held.
    watched = k.expected ? k.expected : KEY_F;
    PushKey(k.symbol, k.position, true);
    const Seen down = Frame();
    EXPECT_EQ(down.key, k.expected) << k.layout;
    EXPECT_EQ(down.held, k.expected != 0) << k.layout;
    PushKey(k.symbol, k.position, false);
    EXPECT_FALSE(Frame().held) << k.layout << ": still held after release";
  }
}

// The release arrives with a different symbol at the same position, so the release must be matched
// by position to what went down.
TEST_F(InputTest, AKeyIsReleasedAsWhatItWentDownAsWhenTheLayoutChangesMeanwhile) {
  watched = KEY_F;
  PushKey(0x430, SDL_SCANCODE_F, true);  // Russian
  ASSERT_TRUE(Frame().held);
  PushKey(SDLK_u, SDL_SCANCODE_F, false);  // switched to Dvorak while held
  EXPECT_FALSE(Frame().held);
}

TEST_F(InputTest, LeavingTheWindowClearsMouseOver) {
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  EXPECT_TRUE(Frame().over);
  PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  EXPECT_FALSE(Frame().over);
  EXPECT_FALSE(Frame().over) << "it stays out until the pointer comes back";
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  EXPECT_TRUE(Frame().over);
  backend::InjectMouseOver(false);
  EXPECT_FALSE(Frame().over);
  backend::InjectMouseOver(true);
  EXPECT_TRUE(Frame().over);
}

// Coordinates are clamped to 0..1199 and 0..959 for the 1200 x 960 area set up by the fixture.
TEST_F(InputTest, MousePositionsAreInTheDrawingAreaEvenWhenTheWindowIsScaled) {
  PushMotion(300, 200);
  const Seen direct = Frame();
  EXPECT_FLOAT_EQ(direct.x, 300);
  EXPECT_FLOAT_EQ(direct.y, 200);
  backend::InjectMouseMove(12.5f, 700.25f);
  const Seen injected = Frame();
  EXPECT_FLOAT_EQ(injected.x, 12.5f);
  EXPECT_FLOAT_EQ(injected.y, 700.25f);

  // Beyond the window (a drag out of it) the nearest point of the area.
  struct Outside {
    float x, y, seenX, seenY;
  } outside[] = {{-50, 100, 0, 100}, {300, -4, 300, 0}, {1500, 2000, 1199, 959}};
  for (const Outside& o : outside) {
    backend::InjectMouseMove(o.x, o.y);
    const Seen clamped = Frame();
    EXPECT_FLOAT_EQ(clamped.x, o.seenX) << o.x << "," << o.y;
    EXPECT_FLOAT_EQ(clamped.y, o.seenY) << o.x << "," << o.y;
  }

  // At half size, window pixels map back to the 1200 x 960 area.
  SDL_SetWindowSize(Window(), 600, 480);
  // The resize is applied only through the event handling of a frame, so the scaling takes effect
  // only after this frame.
  Frame();  // lets the resize reach the renderer
  int w = 0, h = 0;
  SDL_GetWindowSize(Window(), &w, &h);
  ASSERT_EQ(w, 600) << "the offscreen driver did not resize";
  PushMotion(150, 120);
  const Seen scaled = Frame();
  // Window point (150, 120) at half size maps to 150 × 2 = 300 and 120 × 2 = 240; the tolerance of
  // one pixel allows for rounding in the scaling.
  EXPECT_NEAR(scaled.x, 300, 1);
  EXPECT_NEAR(scaled.y, 240, 1);
}

// The message box is expected to return 1, and afterwards the held state must match the device:
// the release that went to the box must still clear the key.
TEST_F(InputTest, AfterAMessageBoxHeldStatesMatchTheDevice) {
  for (Source s : SOURCES) {
    for (int key : {KEY_LBUTTON, KEY_F}) {
      watched = key;
      Down(s, key);
      ASSERT_TRUE(Frame().held) << Name(s);
      // The user lets go while the box is up; the release goes to the box.
      EXPECT_EQ(OS_MessageBox("Too many houses", "QuenPath", MB_FLAG_ICON_ERROR), 1);
      EXPECT_FALSE(Frame().held) << Name(s) << ": still held after the box";
    }
  }
  // Two sources times two keys gives four boxes; the first box is checked for its text, caption
  // and flags.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, "Too many houses");
  EXPECT_EQ(boxes[0].caption, "QuenPath");
  EXPECT_EQ(boxes[0].flags, MB_FLAG_ICON_ERROR);
}

}  // namespace

// The browser platform's display part (see platform.h): the message box is
// the browser's alert(), a web page opens in a new tab, the page scales the
// canvas, and nothing of SDL may pause the program's stack.
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "engine/sdl/platform.h"

namespace {

// The browser's WebGL renderer, from a context on a canvas of its own (the
// program's canvas gets the context its drawing path asks for). Browsers
// that hide the real name give a generic one.
EM_JS(int, WebGlRendererName, (char* out, int size), {
  var canvas = document.createElement("canvas");
  var gl = canvas.getContext("webgl");
  if (!gl) return 0;
  var info = gl.getExtension("WEBGL_debug_renderer_info");
  var name = (info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) ||
             gl.getParameter(gl.RENDERER) || "WebGL";
  var lose = gl.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  stringToUTF8(name, out, size);
  return 1;
});

// alert() holds the page until it is closed, as a modal box holds the
// program. The browser gives the page neither the release of a button nor
// of a key that happened while it was open (the one that closed it among
// them), so SDL would think them held for good; the page sends SDL those
// releases itself: a mouseup for each button SDL holds, and a blur and
// focus, on which SDL lets go of every key.
// (Emscripten 3.1.6 reads this JavaScript with an older parser: plain
// loops, no destructuring.)
EM_JS(void, AlertAndLetGo, (const char* caption, const char* text, int heldButtons), {
  alert(UTF8ToString(caption) + "\n\n" + UTF8ToString(text));
  var buttons = [1, 0, 2, 1, 4, 2];  // SDL's mask, then the page's button number
  for (var i = 0; i < buttons.length; i += 2) {
    if (heldButtons & buttons[i]) {
      document.dispatchEvent(new MouseEvent("mouseup", {button: buttons[i + 1]}));
    }
  }
  window.dispatchEvent(new FocusEvent("blur"));
  window.dispatchEvent(new FocusEvent("focus"));
});

}  // namespace

namespace platform {

bool ShowMessageBox(const char* text, const char* caption, unsigned) {
  // SDL's masks: left 1, middle 2, right 4.
  const Uint32 held = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetMouseState(nullptr, nullptr) : 0;
  AlertAndLetGo(caption, text, static_cast<int>(held & 7));
  return true;
}

bool OpenWebPage(const std::string& address, int, std::string* why) {
  // window.open() in a new tab; a page has no show modes.
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  if (why) *why = SDL_GetError();
  return false;
}

void WatchDisplay() {
  // Only the frame loop's wait may unwind the wasm stack into the browser
  // (platform_web.cpp); SDL's own waits (a present, SDL_Delay) must not.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
}

// The page scales the canvas to the browser's window; the program draws at
// its own size.
DisplayScale DesktopScale() {
  return DisplayScale();
}

bool WindowFollowsDesktop() {
  return false;
}

std::string GlRendererName(std::string* why) {
  char name[256] = "";
  if (!WebGlRendererName(name, sizeof name)) {
    *why = "the browser offers no WebGL";
    return "";
  }
  return name;
}

}  // namespace platform

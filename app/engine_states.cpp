/*
 * Sets the engine's states before start-up: the frame and render callbacks, a windowed 32-bit
 * screen with a visible mouse, no sound, and the fixed frame rate.
 */
#include "app/engine_states.h"

#include <string>

#include "app/config.h"

void ConfigureEngine(hgeEngine* engine, hgeCallback frame, hgeCallback render) {
  engine->System_SetState(STATE_FRAME_FUNC, frame);
  engine->System_SetState(STATE_RENDER_FUNC, render);
  const std::string title = std::string(PROGRAM_NAME) + " - " + SITE_NAME;
  engine->System_SetState(STATE_TITLE, title.c_str());
  engine->System_SetState(STATE_WINDOWED, true);
  // 1200 pixels: the 960-pixel map plus the 240-pixel panel column right of the separator line
  // drawn at MAP_WIDTH.
  engine->System_SetState(STATE_SCREEN_WIDTH, static_cast<int>(MAP_WIDTH + PANEL_WIDTH));
  engine->System_SetState(STATE_SCREEN_HEIGHT, static_cast<int>(MAP_HEIGHT));
  engine->System_SetState(STATE_SCREEN_BPP, 32);
  engine->System_SetState(STATE_USE_SOUND, false);
  engine->System_SetState(STATE_HIDE_MOUSE, false);
  engine->System_SetState(STATE_ZBUFFER, false);
  engine->System_SetState(STATE_FPS, FRAME_RATE);
  engine->System_SetState(STATE_DONT_SUSPEND, true);
  engine->System_SetState(STATE_TEXTURE_FILTER, true);
}

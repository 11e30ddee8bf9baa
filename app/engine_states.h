// The engine states the program runs with: its window, frame rate and
// callbacks. The backend tests open their windows with the same states.
#pragma once

#include "gfx/engine.h"

// Sets every state before System_Initiate, with the given callbacks.
void ConfigureEngine(hgeEngine* engine, hgeCallback frame, hgeCallback render);

// The posix platform's display part on X11 (platform_x11.cpp): what it
// offers besides platform.h, for its tests.
#pragma once

#include "engine/sdl/platform.h"

constexpr int MAX_DISPLAY_SCALE = 16;

// The desktop's scale factor for a GDK_SCALE value and an X resource string
// (either may be null): GDK_SCALE wins when it is a number of at least 1,
// then Xft.dpi / 96; rounded to the nearest whole factor, at least 1 and at
// most MAX_DISPLAY_SCALE.
platform::DisplayScale ScaleFromSettings(const char* gdkScale, const char* xResources);

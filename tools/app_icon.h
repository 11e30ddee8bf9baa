// The program's icon for the desktop's menus and launchers: the map's house
// in front of a round trip, on a dark tile like the map. Drawn in code at
// any size, so every icon-theme size is rendered, not scaled.
#pragma once

#include "tools/image.h"

// The sizes installed into the hicolor icon theme.
inline constexpr int APP_ICON_SIZES[] = {48, 64, 128, 256};

// A square icon `size` pixels wide, transparent outside its rounded tile.
Image DrawAppIcon(int size);

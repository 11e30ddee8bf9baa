// The Windows icon file (.ico) for the program's executable and installer:
// the program's icon drawn at the sizes the Windows shell shows, packed the
// way Windows reads them (32-bit bitmaps with an AND mask below 256 pixels,
// PNG at 256).
#pragma once

#include <string>
#include <vector>

#include "tools/image.h"

// The sizes Windows asks for: title bar and lists (16 to 24), taskbar and
// desktop (32 to 64), large views (256).
inline constexpr int WINDOWS_ICON_SIZES[] = {16, 20, 24, 32, 40, 48, 64, 256};

// The .ico bytes holding every image, in the order given. Each must be
// square, 1 to 256 pixels wide, with its pixels filled. False with a reason
// otherwise.
bool EncodeIco(const std::vector<Image>& images, std::string* ico, std::string* error);

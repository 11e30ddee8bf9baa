// The strip along the bottom of the map: the maker's link on the left,
// "Help & Credits" in the middle, the engine maker's link on the right. Its
// geometry is kept here alone: the frame update tests the mouse against the
// areas, the render sets the labels and underlines and colours a label
// under the mouse.
#pragma once

#include "app/config.h"

// A label's area is open: the mouse is in it when it is below the strip's
// top and strictly between the area's sides.
inline constexpr float LINK_STRIP_TOP = MAP_HEIGHT - 20;   // 940
inline constexpr float LINK_LABEL_Y = MAP_HEIGHT - 15;     // 945, the labels' row
inline constexpr float LINK_UNDERLINE_Y = MAP_HEIGHT - 2;  // 958

// The maker's link: set left-aligned at LEFT_LINK_X over its fixed
// underline; its area reaches from the left to LEFT_LINK_RIGHT.
inline constexpr float LEFT_LINK_X = 5;
inline constexpr float LEFT_LINK_UNDERLINE_END = 117;
inline constexpr float LEFT_LINK_RIGHT = 120;

// The engine maker's link: set right-aligned at RIGHT_LINK_X over its fixed
// underline; its area reaches from RIGHT_LINK_LEFT to the map's edge.
inline constexpr float RIGHT_LINK_X = MAP_WIDTH - 5;                 // 955
inline constexpr float RIGHT_LINK_UNDERLINE_START = MAP_WIDTH - 95;  // 865
inline constexpr float RIGHT_LINK_LEFT = MAP_WIDTH - 100;            // 860

// "Help & Credits": centred on the map, shown on hover, no underline.
inline constexpr float HELP_LABEL_X = MAP_WIDTH * 0.5f;  // 480
inline constexpr float HELP_HALF_WIDTH = 40;

inline bool InLeftLink(float mx, float my) {
  return my > LINK_STRIP_TOP && mx < LEFT_LINK_RIGHT;
}

inline bool InRightLink(float mx, float my) {
  return my > LINK_STRIP_TOP && RIGHT_LINK_LEFT < mx && mx < MAP_WIDTH;
}

inline bool InHelpLabel(float mx, float my) {
  return my > LINK_STRIP_TOP && HELP_LABEL_X - HELP_HALF_WIDTH < mx &&
         mx < HELP_LABEL_X + HELP_HALF_WIDTH;
}

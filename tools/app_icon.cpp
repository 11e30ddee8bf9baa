// The layout is designed on a 48-pixel grid and scaled; the house is the
// map's own drawing (tools/artwork.cpp), only larger.
#include "tools/app_icon.h"

#include "tools/artwork.h"
#include "tools/canvas.h"

namespace {

constexpr float GRID = 48.0f;

void FillRoundedRect(Canvas& c, float x1, float y1, float x2, float y2, float r, uint32_t colour) {
  // Overlapping opaque pieces: only the outer edges show their smoothing.
  c.FillRect(x1 + r, y1, x2 - r, y2, colour);
  c.FillRect(x1, y1 + r, x2, y2 - r, colour);
  c.FillDisc(x1 + r, y1 + r, r, colour);
  c.FillDisc(x2 - r, y1 + r, r, colour);
  c.FillDisc(x1 + r, y2 - r, r, colour);
  c.FillDisc(x2 - r, y2 - r, r, colour);
}

}  // namespace

Image DrawAppIcon(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size) / GRID;
  const uint32_t tile = 0xFF12161E;
  const uint32_t tileEdge = 0xFF3A4352;
  const uint32_t route = 0xFFE8D44A;  // the yellow of the tours on the map
  const uint32_t stop = 0xFFFFB23C;

  FillRoundedRect(c, 2 * s, 2 * s, 46 * s, 46 * s, 8 * s, tileEdge);
  FillRoundedRect(c, 3 * s, 3 * s, 45 * s, 45 * s, 7 * s, tile);

  // A closed tour over five houses, seen as dots, passing behind the house.
  const Point stops[] = {{9, 12}, {33, 7}, {41, 24}, {35, 41}, {8, 37}};
  constexpr int STOPS = sizeof stops / sizeof stops[0];
  for (int i = 0; i < STOPS; ++i) {
    const Point a = stops[i], b = stops[(i + 1) % STOPS];
    c.StrokeLine({a.x * s, a.y * s}, {b.x * s, b.y * s}, 1.6f * s, route);
  }
  for (const Point& p : stops) {
    c.FillDisc(p.x * s, p.y * s, 3.4f * s, tile);  // a dark collar keeps the dot apart
    c.FillDisc(p.x * s, p.y * s, 2.4f * s, stop);
  }

  // The house, 26 of the 48 units wide, centred on the tile.
  const float houseScale = 26.0f / HOUSE_SIZE * s;
  DrawHouse(c, 24 * s - 12 * houseScale, 25 * s - 13 * houseScale, houseScale);

  Image icon = c.ToImage();
  BleedColour(&icon);
  return icon;
}

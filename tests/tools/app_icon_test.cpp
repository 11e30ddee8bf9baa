// The desktop icon: the same picture at every installed size, the map's
// house in it, nothing outside its rounded tile.
#include "tools/app_icon.h"

#include <gtest/gtest.h>

#include "tools/image.h"

namespace {

bool IsRoof(const Rgba& p) {
  return p.a == 255 && p.r == 0xD8 && p.g == 0x49 && p.b == 0x2E;
}

// The roof is a triangle 23 by 10.5 units of the house's 24-unit grid, and
// the house is 26 of the icon's 48 units wide: about 6 % of the icon. Pixels
// on its smoothed edges are not counted, which the small sizes feel most.
constexpr double ROOF_SHARE = 23 * 10.5 / 2 * (26.0 / 24) * (26.0 / 24) / (48 * 48);

TEST(AppIcon, EverySizeDrawsTheHouseAtTheSameShareOfTheTile) {
  for (const int size : APP_ICON_SIZES) {
    SCOPED_TRACE(size);
    const Image icon = DrawAppIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(icon.At(x, y).a, 0) << "corner " << x << "," << y;
    EXPECT_EQ(icon.At(size / 2, size - size / 16).a, 255) << "the tile's lower middle";

    int roof = 0;
    for (const Rgba& p : icon.pixels) roof += IsRoof(p);
    const double share = static_cast<double>(roof) / (size * size);
    EXPECT_GT(share, 0.7 * ROOF_SHARE) << "the house's roof is missing or too small";
    EXPECT_LT(share, 1.05 * ROOF_SHARE) << "the house's roof is too large";
  }
}

}  // namespace

// hgeRect: the empty flag and the strict overlap test the GUI's hit tests
// rely on.
#include "gfx/rect.h"

#include <gtest/gtest.h>

namespace {

TEST(HgeRect, EmptyFlag) {
  hgeRect r;
  EXPECT_TRUE(r.empty);
  r.Set(1, 2, 3, 4);
  EXPECT_FALSE(r.empty);
  EXPECT_EQ(r.x2, 3);
  r.Clear();
  EXPECT_TRUE(r.empty);
}

TEST(HgeRect, IntersectsIsStrict) {
  hgeRect box(10, 10, 20, 20);
  struct Case {
    float x, y;
    bool hit;
  } points[] = {
      {15, 15, true}, {10, 15, false}, {20, 15, false}, {15, 10, false},
      {15, 20, false}, {10.01f, 19.99f, true}, {25, 15, false},
  };
  for (const Case& p : points)
    EXPECT_EQ(box.Intersects(hgeRect(p.x, p.y, p.x, p.y)), p.hit) << p.x << "," << p.y;
  EXPECT_TRUE(box.Intersects(hgeRect(19, 19, 30, 30)));
  EXPECT_FALSE(box.Intersects(hgeRect(20, 10, 30, 20)));  // touching edges
  hgeRect cleared(10, 10, 20, 20);
  cleared.Clear();
  EXPECT_TRUE(cleared.Intersects(hgeRect(15, 15, 15, 15)));  // the flag is not looked at
}

}  // namespace

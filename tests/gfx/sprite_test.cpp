/*
 * Checks hgeSprite against the fake engine that EngineTest provides. The tests cover where
 * RenderTransformed puts the four corners under rotation and scale, how texture coordinates follow
 * the frame with and without a texture, and what SetTextureRect keeps. They also cover the
 * bounding box that ignores transforms, per-vertex colours, and the one engine reference each
 * sprite holds while alive. Drawing tests clear the fake's recorded quads first, then read back
 * the single quad submitted. FloatColor is checked for an exact ARGB round trip on every channel
 * value.
 */
#include "gfx/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/engine_test.h"

namespace {

class SpriteTest : public EngineTest {};

struct Point {
  float x, y;
};

// Vertices are compared in order 0 to 3 within a tolerance, because the rotated cases go through
// sine and cosine.
void ExpectVertices(const hgeQuad& q, const Point (&expected)[4], float tolerance = 1e-4f) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q.v[i].x, expected[i].x, tolerance) << "vertex " << i;
    EXPECT_NEAR(q.v[i].y, expected[i].y, tolerance) << "vertex " << i;
  }
}

TEST_F(SpriteTest, RenderTransformedPlacesTheCorners) {
  // The frame is 24 by 24 with the hot spot at (12, 14). Drawn at (100, 100) unscaled, corner 0
  // lands at (100 - 12, 100 - 14) = (88, 86). At scale 2 the offsets double, giving (76, 72). With
  // h = 2 and v = 1, only x doubles, giving (76, 86).
  hgeSprite sprite(0, 0, 0, 24, 24);
  sprite.SetHotSpot(12, 14);
  struct Case {
    float rotation, h, v;
    Point corners[4];
  } cases[] = {
      {0, 1, 0, {{88, 86}, {112, 86}, {112, 110}, {88, 110}}},
      {0, 2, 0, {{76, 72}, {124, 72}, {124, 120}, {76, 120}}},  // vertical 0 = same as horizontal
      {0, 2, 1, {{76, 86}, {124, 86}, {124, 110}, {76, 110}}},
      // A quarter turn clockwise: the corner offset (-12, -14) becomes (14, -12).
      {std::numbers::pi_v<float> / 2, 1, 0, {{114, 88}, {114, 112}, {90, 112}, {90, 88}}},
  };
  for (const Case& c : cases) {
    fake.ClearDrawing();
    sprite.RenderTransformed(100, 100, c.rotation, c.h, c.v);
    ASSERT_EQ(fake.quads.size(), 1u);
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " scale " << c.h << "/" << c.v);
    ExpectVertices(fake.quads[0], c.corners);
    EXPECT_FLOAT_EQ(fake.quads[0].v[0].z, 0.5f);
    EXPECT_EQ(fake.quads[0].blend, 2);
  }
}

// A 377 by 166 frame on a 512 by 256 texture gives the far corner u = 377/512 and v = 166/256. The
// expectations fix the vertex order as top-left, top-right, bottom-right, bottom-left.
TEST_F(SpriteTest, TextureCoordinatesFollowTheFrame) {
  fake.AddTexture("logo.png", 512, 256);
  HTEXTURE tex = hgeCreate(ENGINE_VERSION)->Texture_Load("logo.png");
  hgeSprite sprite(tex, 0, 0, 377, 166);
  const hgeQuad& q = sprite.Quad();
  EXPECT_FLOAT_EQ(q.v[0].u, 0);
  EXPECT_FLOAT_EQ(q.v[0].v, 0);
  EXPECT_FLOAT_EQ(q.v[2].u, 377.0f / 512);
  EXPECT_FLOAT_EQ(q.v[2].v, 166.0f / 256);
  EXPECT_FLOAT_EQ(q.v[1].u, 377.0f / 512);
  EXPECT_FLOAT_EQ(q.v[1].v, 0);
  EXPECT_FLOAT_EQ(q.v[3].u, 0);
  EXPECT_FLOAT_EQ(q.v[3].v, 166.0f / 256);
  EXPECT_EQ(sprite.GetTexture(), tex);
  hgeCreate(ENGINE_VERSION)->Release();
  hgeCreate(ENGINE_VERSION)->Release();
}

// With no texture, coordinates stay in texels. A frame at (4, 8) of size 24 has its bottom-right
// at (28, 32).
TEST_F(SpriteTest, NoTextureUsesTexelCoordinates) {
  hgeSprite sprite(0, 4, 8, 24, 24);
  EXPECT_FLOAT_EQ(sprite.Quad().v[2].u, 28);
  EXPECT_FLOAT_EQ(sprite.Quad().v[2].v, 32);
  EXPECT_EQ(sprite.GetTexture(), 0u);
}

// Hot spot, colours and mirroring are all set before the frame changes, and each must survive
// SetTextureRect.
TEST_F(SpriteTest, SetTextureRectKeepsHotSpotColoursAndMirroring) {
  hgeSprite sprite(0, 0, 0, 24, 24);
  sprite.SetHotSpot(12, 14);
  sprite.SetColor(0x80FF0000);
  sprite.SetColor(0xFF00FF00, 2);
  sprite.SetFlip(true, false);
  sprite.SetTextureRect(24, 0, 24, 24);
  float hx, hy;
  sprite.GetHotSpot(&hx, &hy);
  EXPECT_EQ(hx, 12);
  EXPECT_EQ(hy, 14);
  EXPECT_EQ(sprite.GetColor(0), 0x80FF0000u);
  EXPECT_EQ(sprite.GetColor(2), 0xFF00FF00u);
  bool fx, fy;
  sprite.GetFlip(&fx, &fy);
  EXPECT_TRUE(fx);
  EXPECT_FALSE(fy);
  // Mirrored horizontally: the left vertices carry the frame's right edge.
  EXPECT_FLOAT_EQ(sprite.Quad().v[0].u, 48);
  EXPECT_FLOAT_EQ(sprite.Quad().v[1].u, 24);
  EXPECT_FLOAT_EQ(sprite.Quad().v[3].u, 48);
  EXPECT_FLOAT_EQ(sprite.Quad().v[2].u, 24);
}

// RenderTransformed gets rotation 1 and horizontal scale 3, yet the box is the plain frame about
// the hot spot: (100 - 12, 100 - 14) to (100 + 12, 100 + 10).
TEST_F(SpriteTest, BoundingBoxIgnoresRotationAndScale) {
  hgeSprite sprite(0, 0, 0, 24, 24);
  sprite.SetHotSpot(12, 14);
  sprite.RenderTransformed(100, 100, 1.0f, 3.0f, 0.0f);
  hgeRect box;
  sprite.GetBoundingBox(100, 100, &box);
  EXPECT_FALSE(box.empty);
  EXPECT_EQ(box.x1, 88);
  EXPECT_EQ(box.y1, 86);
  EXPECT_EQ(box.x2, 112);
  EXPECT_EQ(box.y2, 110);
}

// Colours start at opaque white. Index -1 sets all four vertices, while an index from 0 to 3 sets
// only that vertex.
TEST_F(SpriteTest, SetColorAllAndOne) {
  hgeSprite sprite(0, 0, 0, 8, 8);
  EXPECT_EQ(sprite.GetColor(3), 0xFFFFFFFFu);
  sprite.SetColor(0x12345678, -1);
  EXPECT_EQ(sprite.GetColor(3), 0x12345678u);
  sprite.SetColor(0xFF000000, 1);
  EXPECT_EQ(sprite.GetColor(1), 0xFF000000u);
  EXPECT_EQ(sprite.GetColor(0), 0x12345678u);
}

// Each sprite adds one to the fake's reference count and gives it back when destroyed.
TEST_F(SpriteTest, HoldsOneEngineReferenceWhileAlive) {
  int before = fake.refCount;
  {
    hgeSprite a(0, 0, 0, 1, 1);
    hgeSprite b(0, 0, 0, 1, 1);
    EXPECT_EQ(fake.refCount, before + 2);
  }
  EXPECT_EQ(fake.refCount, before);
}

TEST(FloatColor, UnpacksExample) {
  FloatColor c;
  c.FromARGB(0x80FF0000);
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0);
  EXPECT_FLOAT_EQ(c.b, 0);
  EXPECT_FLOAT_EQ(c.a, 128.0f / 255);
  EXPECT_EQ(c.ToARGB(), 0x80FF0000u);
}

TEST(FloatColor, RoundTripsEveryChannelValue) {
  for (uint32_t v = 0; v < 256; ++v) {
    for (int shift : {0, 8, 16, 24}) {
      // Channel v goes into each byte position in turn, while the other channels hold fixed
      // non-zero values. For shift 16, for example, red is v, alpha is 0x7F, and 0x5A lands in
      // blue. A channel read from or written to the wrong byte would therefore break the round
      // trip.
      uint32_t argb = (v << shift) | (shift == 24 ? 0x00A1B2C3u : (0x7F000000u | (0x5Au << ((shift + 8) % 24))));
      FloatColor c;
      c.FromARGB(argb);
      ASSERT_EQ(c.ToARGB(), argb) << std::hex << argb;
    }
  }
}

}  // namespace

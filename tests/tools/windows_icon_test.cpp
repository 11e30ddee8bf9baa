// The Windows icon file read back field by field, as the Windows loader
// reads it: directory, bottom-up 32-bit bitmaps with their AND masks, PNG at
// 256 pixels.
#include "tools/windows_icon.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tools/app_icon.h"

namespace {

// Reads width bytes as a little-endian number, starting from the highest byte. For example, bytes
// 28 00 00 00 give 40.
uint32_t Read(const std::string& bytes, size_t at, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i));
  return v;
}

struct Entry {
  int size;
  uint32_t length, offset;
};

// The header is 6 bytes: reserved 0, type 1, and the image count. It is followed by one 16-byte
// entry per image: width and height bytes, planes at +4, bit count at +6, data length at +8 and
// data offset at +12.
std::vector<Entry> Directory(const std::string& ico) {
  EXPECT_EQ(Read(ico, 0, 2), 0u) << "reserved";
  EXPECT_EQ(Read(ico, 2, 2), 1u) << "type: icon";
  std::vector<Entry> entries;
  const uint32_t count = Read(ico, 4, 2);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 6 + 16 * i;
    const int size = static_cast<uint8_t>(ico.at(at));
    EXPECT_EQ(static_cast<uint8_t>(ico.at(at + 1)), size) << "square";
    EXPECT_EQ(Read(ico, at + 4, 2), 1u) << "planes";
    EXPECT_EQ(Read(ico, at + 6, 2), 32u) << "bits per pixel";
    // A width byte of 0 stands for 256 pixels.
    entries.push_back({size == 0 ? 256 : size, Read(ico, at + 8, 4), Read(ico, at + 12, 4)});
  }
  return entries;
}

// The pixel at (x, y), top-down, of the bitmap at `at`, and its mask bit.
Rgba BitmapPixel(const std::string& ico, size_t at, int size, int x, int y, bool* masked) {
  // Bitmap rows are stored bottom-up, so the top-down row y is stored at row size-1-y, after the
  // 40-byte header.
  const size_t row = static_cast<size_t>(size - 1 - y);
  const size_t pixel = at + 40 + (row * size + x) * 4;
  // The mask has one bit per pixel, and each row is padded to a multiple of 32 bits. A row of 3
  // pixels takes 4 bytes, and a row of 48 pixels takes 8.
  const size_t maskRow = ((static_cast<size_t>(size) + 31) / 32) * 4;
  const size_t mask = at + 40 + static_cast<size_t>(size) * size * 4 + row * maskRow + x / 8;
  *masked = (static_cast<uint8_t>(ico.at(mask)) & (0x80 >> (x % 8))) != 0;
  // Pixels are stored in blue, green, red, alpha order, so the bytes are reordered into Rgba.
  return {static_cast<uint8_t>(ico.at(pixel + 2)), static_cast<uint8_t>(ico.at(pixel + 1)),
          static_cast<uint8_t>(ico.at(pixel)), static_cast<uint8_t>(ico.at(pixel + 3))};
}

bool Same(const Rgba& a, const Rgba& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(WindowsIcon, EverySizeComesBackAsDrawn) {
  std::vector<Image> images;
  for (const int size : WINDOWS_ICON_SIZES) images.push_back(DrawAppIcon(size));
  std::string ico, error;
  ASSERT_TRUE(EncodeIco(images, &ico, &error)) << error;

  const std::vector<Entry> entries = Directory(ico);
  ASSERT_EQ(entries.size(), images.size());
  // The first image must start right after the 6-byte header and the 16-byte entries; each later
  // image starts where the previous one ends.
  size_t expectedOffset = 6 + 16 * entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const Image& image = images[i];
    SCOPED_TRACE(e.size);
    ASSERT_EQ(e.size, image.width);
    ASSERT_EQ(e.offset, expectedOffset) << "images follow each other without gaps";
    expectedOffset += e.length;
    ASSERT_LE(expectedOffset, ico.size());
    const std::string data = ico.substr(e.offset, e.length);
    // The 256-pixel image is stored as PNG. Bytes 1 to 3 of the PNG signature spell "PNG".
    if (e.size == 256) {
      ASSERT_EQ(data.substr(1, 3), "PNG");
      Image decoded;
      ASSERT_TRUE(DecodePng(data, &decoded, &error)) << error;
      ASSERT_EQ(decoded.width, 256);
      for (size_t p = 0; p < decoded.pixels.size(); ++p)
        ASSERT_TRUE(Same(decoded.pixels[p], image.pixels[p])) << "pixel " << p;
      continue;
    }
    EXPECT_EQ(Read(data, 0, 4), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(Read(data, 4, 4), static_cast<uint32_t>(e.size));
    // The header height is twice the width because it covers the colour rows plus the mask rows.
    EXPECT_EQ(Read(data, 8, 4), static_cast<uint32_t>(2 * e.size)) << "colour and mask rows";
    EXPECT_EQ(Read(data, 14, 2), 32u);
    EXPECT_EQ(Read(data, 16, 4), 0u) << "uncompressed";
    const size_t maskRow = ((static_cast<size_t>(e.size) + 31) / 32) * 4;
    // The data must be exactly the header, the colour pixels and the padded mask, with nothing
    // left over.
    ASSERT_EQ(data.size(), 40 + static_cast<size_t>(e.size) * e.size * 4 + maskRow * e.size);
    for (int y = 0; y < e.size; ++y)
      for (int x = 0; x < e.size; ++x) {
        bool masked = false;
        const Rgba p = BitmapPixel(ico, e.offset, e.size, x, y, &masked);
        ASSERT_TRUE(Same(p, image.At(x, y))) << x << "," << y;
        // The mask bit must be set exactly where alpha is 0, no more and no fewer pixels.
        ASSERT_EQ(masked, image.At(x, y).a == 0) << x << "," << y;
      }
  }
  EXPECT_EQ(expectedOffset, ico.size()) << "nothing after the last image";
}

// Three pixels a row: each mask row is padded to four bytes, rows run
// bottom-up, and only the fully transparent pixels are masked.
TEST(WindowsIcon, SmallBitmapRowsAndMaskPadding) {
  Image image(3, 3, Rgba{10, 20, 30, 255});
  image.At(0, 0) = {0, 0, 0, 0};       // top-left: transparent
  image.At(2, 2) = {1, 2, 3, 0};       // bottom-right: transparent, colour kept
  image.At(1, 1) = {200, 100, 50, 1};  // nearly transparent: drawn, not masked
  std::string ico, error;
  ASSERT_TRUE(EncodeIco({image}, &ico, &error)) << error;
  const size_t bitmap = 6 + 16;
  // For one 3 by 3 image the file is 6 + 16 for the directory, 40 for the header, 36 for the
  // pixels and 3 rows of 4 mask bytes.
  ASSERT_EQ(ico.size(), bitmap + 40 + 3 * 3 * 4 + 3 * 4);
  const size_t mask = bitmap + 40 + 36;
  // Bottom row first: its right pixel masked; then the middle; then the top
  // with its left pixel masked.
  EXPECT_EQ(ico.substr(mask, 12), std::string("\x20\0\0\0\0\0\0\0\x80\0\0\0", 12));
  bool masked = true;
  const Rgba middle = BitmapPixel(ico, bitmap, 3, 1, 1, &masked);
  EXPECT_TRUE(Same(middle, image.At(1, 1)));
  EXPECT_FALSE(masked);
  const Rgba corner = BitmapPixel(ico, bitmap, 3, 2, 2, &masked);
  EXPECT_TRUE(Same(corner, image.At(2, 2)));
  EXPECT_TRUE(masked);
}

// Any unusable image makes the whole call fail with a message, and the output string is left
// exactly as it was.
TEST(WindowsIcon, RefusesImagesWindowsCannotHold) {
  Image missingPixels(8, 8);
  missingPixels.pixels.pop_back();
  const struct {
    const char* what;
    std::vector<Image> images;
  } cases[] = {
      {"no image", {}},
      {"not square", {Image(16, 8)}},
      {"empty", {Image(0, 0)}},
      {"wider than 256", {Image(257, 257)}},
      {"pixels missing", {missingPixels}},
      {"one bad among good", {Image(16, 16), Image(300, 300)}},
  };
  for (const auto& c : cases) {
    std::string ico = "untouched", error;
    EXPECT_FALSE(EncodeIco(c.images, &ico, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(ico, "untouched") << c.what;
  }
}

}  // namespace

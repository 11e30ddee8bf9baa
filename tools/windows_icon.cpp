// Icon directory, then each image: a BITMAPINFOHEADER with twice the height
// (colour rows and mask rows), bottom-up BGRA rows, and a 1-bit AND mask
// whose set bits are the fully transparent pixels (read by programs that
// ignore alpha). Windows stores 256-pixel images as PNG to keep files small.
#include "tools/windows_icon.h"

#include <cstdint>
#include <utility>

namespace {

constexpr int PNG_FROM_SIZE = 256;
constexpr size_t DIRECTORY_SIZE = 6;
constexpr size_t ENTRY_SIZE = 16;
constexpr uint32_t BITMAP_HEADER_SIZE = 40;

void Put16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}

void Put32(std::string* out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out->push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::string Bitmap(const Image& image) {
  const int size = image.width;
  const size_t maskRow = ((static_cast<size_t>(size) + 31) / 32) * 4;
  const size_t colourBytes = static_cast<size_t>(size) * size * 4;
  std::string out;
  Put32(&out, BITMAP_HEADER_SIZE);
  Put32(&out, static_cast<uint32_t>(size));
  Put32(&out, static_cast<uint32_t>(2 * size));  // colour rows, then the mask's
  Put16(&out, 1);                                // planes
  Put16(&out, 32);                               // bits per pixel
  Put32(&out, 0);                                // BI_RGB
  Put32(&out, static_cast<uint32_t>(colourBytes + maskRow * size));
  for (int i = 0; i < 4; ++i) Put32(&out, 0);  // resolution, palette
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) {
      const Rgba& p = image.At(x, y);
      out.push_back(static_cast<char>(p.b));
      out.push_back(static_cast<char>(p.g));
      out.push_back(static_cast<char>(p.r));
      out.push_back(static_cast<char>(p.a));
    }
  for (int y = size - 1; y >= 0; --y) {
    std::string row(maskRow, '\0');
    for (int x = 0; x < size; ++x)
      if (image.At(x, y).a == 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    out += row;
  }
  return out;
}

}  // namespace

bool EncodeIco(const std::vector<Image>& images, std::string* ico, std::string* error) {
  if (images.empty() || images.size() > 0xFFFF) {
    *error = "an icon holds 1 to 65535 images";
    return false;
  }
  std::vector<std::string> data;
  for (const Image& image : images) {
    if (image.width != image.height || image.width < 1 || image.width > PNG_FROM_SIZE ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
      *error = "an icon image must be square, 1 to 256 pixels, with its pixels: " +
               std::to_string(image.width) + " x " + std::to_string(image.height);
      return false;
    }
    if (image.width < PNG_FROM_SIZE) {
      data.push_back(Bitmap(image));
    } else {
      std::string png;
      if (!EncodePng(image, &png, error)) return false;
      data.push_back(png);
    }
  }
  std::string out;
  Put16(&out, 0);  // reserved
  Put16(&out, 1);  // icon, not cursor
  Put16(&out, static_cast<uint16_t>(images.size()));
  size_t offset = DIRECTORY_SIZE + ENTRY_SIZE * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].width;
    out.push_back(static_cast<char>(size == 256 ? 0 : size));  // 0 means 256
    out.push_back(static_cast<char>(size == 256 ? 0 : size));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(&out, 1);   // planes
    Put16(&out, 32);  // bits per pixel
    Put32(&out, static_cast<uint32_t>(data[i].size()));
    Put32(&out, static_cast<uint32_t>(offset));
    offset += data[i].size();
  }
  for (const std::string& d : data) out += d;
  *ico = std::move(out);
  return true;
}

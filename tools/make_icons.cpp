// The icon generator: renders the program's desktop icon at every size of
// the hicolor theme, as OUT_DIR/<n>x<n>/apps/quenpath.png, the layout the
// icon theme is installed in.
//
//   qp_make_icons OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/app_icon.h"
#include "tools/image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qp_make_icons OUT_DIR\n");
    return 2;
  }
  for (const int size : APP_ICON_SIZES) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / folder / "apps";
    const std::filesystem::path file = dir / "quenpath.png";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string png, error;
    if (ec || !EncodePng(DrawAppIcon(size), &png, &error)) {
      std::fprintf(stderr, "qp_make_icons: %s: %s\n", file.string().c_str(),
                   ec ? ec.message().c_str() : error.c_str());
      return 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "qp_make_icons: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}

// The icon generator: renders the program's desktop icon at every size of
// the hicolor theme, as OUT_DIR/<n>x<n>/apps/quenpath.png, the layout the
// icon theme is installed in; or, with --ico, the Windows icon file for the
// executable and the installer.
//
//   qp_make_icons OUT_DIR
//   qp_make_icons --ico FILE
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/app_icon.h"
#include "tools/image.h"
#include "tools/windows_icon.h"

namespace {

bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "qp_make_icons: cannot write %s\n", file.string().c_str());
    return false;
  }
  return true;
}

int WriteThemeIcons(const std::filesystem::path& outDir) {
  for (const int size : APP_ICON_SIZES) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = outDir / folder / "apps";
    const std::filesystem::path file = dir / "quenpath.png";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string png, error;
    if (ec || !EncodePng(DrawAppIcon(size), &png, &error)) {
      std::fprintf(stderr, "qp_make_icons: %s: %s\n", file.string().c_str(),
                   ec ? ec.message().c_str() : error.c_str());
      return 1;
    }
    if (!WriteFile(file, png)) return 1;
  }
  return 0;
}

int WriteWindowsIcon(const std::filesystem::path& file) {
  std::vector<Image> images;
  for (const int size : WINDOWS_ICON_SIZES) images.push_back(DrawAppIcon(size));
  std::string ico, error;
  if (!EncodeIco(images, &ico, &error)) {
    std::fprintf(stderr, "qp_make_icons: %s: %s\n", file.string().c_str(), error.c_str());
    return 1;
  }
  return WriteFile(file, ico) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--ico") != 0) return WriteThemeIcons(argv[1]);
  if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) return WriteWindowsIcon(argv[2]);
  std::fprintf(stderr, "usage: qp_make_icons OUT_DIR\n       qp_make_icons --ico FILE\n");
  return 2;
}

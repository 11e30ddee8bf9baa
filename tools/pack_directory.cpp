// The tools' pack lookup (see pack_directory.h).
#include "tools/pack_directory.h"

#include <SDL.h>

#include <filesystem>

#include "app/config.h"

// Empty when SDL cannot give the executable's directory or the pack lies beside it; otherwise the
// installed pack directory, relative to the executable, when the pack is there.
std::string ToolPackDirectory() {
  char* base = SDL_GetBasePath();
  const std::filesystem::path dir = base ? base : "";
  SDL_free(base);
  std::error_code ec;
  if (dir.empty() || std::filesystem::exists(dir / PACK_FILE, ec)) return "";
  const std::filesystem::path installed = (dir / QP_INSTALLED_PACK_DIR).lexically_normal();
  return std::filesystem::exists(installed / PACK_FILE, ec) ? installed.string() : "";
}

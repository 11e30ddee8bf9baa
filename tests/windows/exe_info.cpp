// Test helper: what Explorer shows of an executable: its icon, its version
// information and its manifest, read from its resources.
//
//   exe_info.exe PROGRAM   prints "icon: yes|no", "manifest: yes|no" and
//                          "<name>: <value>" for the version strings
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/windows/helper_args.h"

int main() {
  const std::vector<std::wstring> args = Arguments();
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: exe_info PROGRAM\n");
    return 2;
  }
  const wchar_t* program = args[0].c_str();
  // Resource types: 14 a group of icons, 24 a manifest.
  HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::printf("cannot read %s: error %lu\n", Utf8(program).c_str(), GetLastError());
    return 1;
  }
  const bool icon = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)) != nullptr;
  const bool manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr;
  FreeLibrary(module);
  std::printf("icon: %s\nmanifest: %s\n", icon ? "yes" : "no", manifest ? "yes" : "no");

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
  std::vector<char> info(size);
  if (size == 0 || !GetFileVersionInfoW(program, 0, size, info.data())) return 0;
  for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright",
                              L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) &&
        length > 0)
      std::printf("%s: %s\n", Utf8(name).c_str(), Utf8(value).c_str());
  }
  return 0;
}

# The Windows build: cross-compiled with MinGW-w64
# (cmake/windows-toolchain.cmake) on the libraries that
# scripts/build-windows-libs.sh built into QP_WINDOWS_DEPS, and tested under
# Wine. `make windows` configures it in build-windows/. Included by the
# top-level CMakeLists.txt once the portable code is defined; the Linux
# parts (pkg-config libraries, the tools, desktop packaging) are not read.
if(NOT QP_WINDOWS_DEPS OR NOT EXISTS "${QP_WINDOWS_DEPS}/built/SDL2")
  message(FATAL_ERROR "The Windows libraries are not built: run scripts/build-windows-libs.sh DIR "
                      "and configure with -DQP_WINDOWS_DEPS=DIR/prefix (make windows does both).")
endif()

# What the native build's tools make: Graphics.paq (the asset generator and
# the pack builder are programs of the build machine), the icon, and the
# window closer the window tests play a window manager with.
set(QP_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "The native build whose Graphics.paq, qp_make_icons and qp_close_window the Windows build uses")
set(QP_NATIVE_PACK ${QP_NATIVE_BUILD}/Graphics.paq)
set(QP_NATIVE_MAKE_ICONS ${QP_NATIVE_BUILD}/tools/qp_make_icons)
set(QP_NATIVE_CLOSE_WINDOW ${QP_NATIVE_BUILD}/tests/packaging/qp_close_window)
# Where the pack sits beside the program (packaging/windows copies it).
set(QP_PACK_PATH ${CMAKE_BINARY_DIR}/Graphics.paq)
foreach(file IN ITEMS ${QP_NATIVE_PACK} ${QP_NATIVE_MAKE_ICONS} ${QP_NATIVE_CLOSE_WINDOW})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "The Windows build needs ${file} from the native build: run `cmake --build "
                        "${QP_NATIVE_BUILD} --target graphics_pack qp_make_icons qp_close_window` "
                        "first, or point QP_NATIVE_BUILD at a native build that has (make windows "
                        "does both).")
  endif()
endforeach()

# One executable that imports only Windows' own DLLs: no MinGW runtime,
# C++ library or thread library to ship beside it.
add_link_options(-static -static-libgcc -static-libstdc++)

# The libraries, static, from the prefix's CMake packages; zlib from the
# MinGW root.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(libzip CONFIG REQUIRED)
# Under the names the backend links them by on Linux, where pkg-config
# finds them.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_image::SDL2_image-static SDL2::SDL2-static)
add_library(PkgConfig::LIBZIP INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBZIP INTERFACE libzip::zip)
target_compile_definitions(PkgConfig::LIBZIP INTERFACE ZIP_STATIC)

# Every program keeps its own main(): none is renamed for SDL's WinMain.
add_compile_definitions(SDL_MAIN_HANDLED)

# The engine: its shared part, the platform layer (platform_windows.cpp),
# the resource pack and the SDL backend; the scenarios and the program
# driver the render benchmark shares. The program itself is made by
# app/CMakeLists.txt.
add_subdirectory(engine/common)
add_subdirectory(engine/pack)
add_subdirectory(engine/sdl)
add_subdirectory(scenarios)

# Every test program runs under Wine in the build folder's own prefix
# (tests/windows/wine.sh). Set before any test target is made.
set(QP_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_SOURCE_DIR}/tests/windows/wine.sh ${QP_WINE_DIR})
# Tests in this build carry the label "windows": `ctest -L windows`.
set(QP_TEST_LABELS windows)

enable_testing()
add_subdirectory(tests)
add_subdirectory(tests/fuzz/regressions)
add_subdirectory(tests/windows)

# The program's resources, Graphics.paq beside it, the zip and the installer.
add_subdirectory(packaging/windows)

# The benchmarks on the cross-built Google Benchmark: make bench-windows
# measures the full-load frame on each renderer Wine offers.
find_package(benchmark CONFIG REQUIRED)
add_subdirectory(bench)
add_subdirectory(tests/bench)

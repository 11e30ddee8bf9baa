# The Windows build: cross-compiled with MinGW-w64
# (cmake/windows-toolchain.cmake) on the libraries that
# scripts/build-windows-libs.sh built into QP_WINDOWS_DEPS, and tested under
# Wine. `make windows` configures it in build-windows/. Included by the
# top-level CMakeLists.txt once the portable code is defined; the Linux
# parts (pkg-config libraries, host tools, desktop packaging) are not read.
if(NOT QP_WINDOWS_DEPS OR NOT EXISTS "${QP_WINDOWS_DEPS}/built/SDL2")
  message(FATAL_ERROR "The Windows libraries are not built: run scripts/build-windows-libs.sh DIR "
                      "and configure with -DQP_WINDOWS_DEPS=DIR/prefix (make windows does both).")
endif()

# One executable that imports only Windows' own DLLs: no MinGW runtime,
# C++ library or thread library to ship beside it.
add_link_options(-static -static-libgcc -static-libstdc++)

# Every test program runs under Wine in the build folder's own prefix
# (tests/windows/wine.sh). Set before any test target is made.
set(QP_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_SOURCE_DIR}/tests/windows/wine.sh ${QP_WINE_DIR})
# Tests in this build carry the label "windows": `ctest -L windows`.
set(QP_TEST_LABELS windows)

enable_testing()
add_subdirectory(tests)
add_subdirectory(tests/fuzz/regressions)

# The program's resources, Graphics.paq beside it, the zip and the installer.
add_subdirectory(packaging/windows)

# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# for std::thread). QP_WINDOWS_DEPS names the prefix that
# scripts/build-windows-libs.sh installed SDL2, SDL2_image, libzip and
# GoogleTest into; zlib comes from the MinGW root itself.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake \
#         -DQP_WINDOWS_DEPS=build-windows/deps/prefix ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QP_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QP_MINGW_TRIPLET}-windres)

# The check programs CMake compiles while configuring see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QP_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${QP_MINGW_TRIPLET} ${QP_WINDOWS_DEPS})
# Programs run on this machine; headers, libraries and packages are the
# target's only, never the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

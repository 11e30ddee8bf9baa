#!/usr/bin/env bash
# Builds the libraries of the Windows build once, static, for
# x86_64-w64-mingw32, from Debian bookworm's source packages:
#
#   SDL2 2.26.5, SDL2_image 2.6.3 (its own stb_image for PNG),
#   libzip 1.7.3 (Windows' own AES through bcrypt; zlib from
#   libz-mingw-w64-dev), Google Benchmark 1.7.1 (the renderer measurement),
#   and GoogleTest from /usr/src/googletest.
#
#   scripts/build-windows-libs.sh DEPS_DIR
#
# Installs into DEPS_DIR/prefix. Each library leaves a stamp with its
# version and build options in DEPS_DIR/prefix/built/; a later run rebuilds
# only a library whose stamp differs, so a second run does nothing. The
# sources come through a private apt configuration in DEPS_DIR/apt (a
# deb-src entry for the machine's own Debian mirror), so the machine's apt
# setup is untouched.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DEPS_DIR" >&2
  exit 2
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
DEPS=$(cd "$1" && pwd)
PREFIX=$DEPS/prefix
STAMPS=$PREFIX/built
JOBS=${JOBS:-2}

# ---- The libraries ----------------------------------------------------------
# NAME, Debian source package at its exact version (a newer point release
# must be a deliberate change here; "-" for a source already on the
# machine), the folder it unpacks to (or the source folder), then the CMake
# options of its build.
LIBRARIES=(SDL2 SDL2_image libzip benchmark googletest)
declare -A PACKAGE FOLDER OPTIONS
# The program uses SDL's video, events, timers, message boxes and URL
# opener; leaving out the subsystems it never starts shortens the build.
PACKAGE[SDL2]=libsdl2=2.26.5+dfsg-1
FOLDER[SDL2]=libsdl2-2.26.5+dfsg
OPTIONS[SDL2]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF"
# Only what the pack holds needs decoding: PNG through the bundled
# stb_image, no third-party image libraries.
PACKAGE[SDL2_image]=libsdl2-image=2.6.3+dfsg-1
FOLDER[SDL2_image]=libsdl2-image-2.6.3+dfsg
OPTIONS[SDL2_image]="-DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF"
# AES through Windows' bcrypt; no other crypto or compression libraries.
PACKAGE[libzip]=libzip=1.7.3-1
FOLDER[libzip]=libzip-1.7.3
OPTIONS[libzip]="-DENABLE_WINDOWS_CRYPTO=ON -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF
  -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF
  -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_USE_STATIC_LIBS=ON"
PACKAGE[benchmark]=benchmark=1.7.1-1
FOLDER[benchmark]=benchmark-1.7.1
OPTIONS[benchmark]="-DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF
  -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON"
PACKAGE[googletest]=-
FOLDER[googletest]=/usr/src/googletest
OPTIONS[googletest]="-Dgtest_disable_pthreads=OFF"

# The stamp text of a library: what it was built from and how.
recipe() {
  echo "$1 ${PACKAGE[$1]} ${OPTIONS[$1]}" | tr -s ' \n' ' '
}

wanted=()
for name in "${LIBRARIES[@]}"; do
  if [ ! -f "$STAMPS/$name" ] || [ "$(cat "$STAMPS/$name")" != "$(recipe "$name")" ]; then
    wanted+=("$name")
  fi
done
[ ${#wanted[@]} -gt 0 ] || exit 0

bash "$ROOT/scripts/install-deps.sh"
for tool in x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source apt-get; do
  command -v "$tool" >/dev/null || { echo "build-windows-libs: $tool is missing" >&2; exit 1; }
done
[ -f /usr/x86_64-w64-mingw32/lib/libz.a ] ||
  { echo "build-windows-libs: zlib for MinGW-w64 is missing (libz-mingw-w64-dev)" >&2; exit 1; }
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  { echo "build-windows-libs: /usr/src/googletest is missing (googletest)" >&2; exit 1; }

started=$(date +%s)
rm -rf "$DEPS/build" "$DEPS/src"
mkdir -p "$DEPS/build" "$DEPS/src" "$STAMPS"

# ---- Sources --------------------------------------------------------------
# The mirror this machine already uses for bookworm (deb822 or one-line
# format), else Debian's own.
mirror() {
  local uri
  uri=$(awk '/^URIs:/ {u=$2} /^Suites:/ && / bookworm( |$)/ && u {print u; exit}' \
          /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk '$1 == "deb" && $0 ~ / bookworm / {for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) {print $i; exit}}' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | head -n 1 || true)
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}
packages=()
for name in "${wanted[@]}"; do
  [ "${PACKAGE[$name]}" = - ] || packages+=("${PACKAGE[$name]}")
done
if [ ${#packages[@]} -gt 0 ]; then
  APT=$DEPS/apt
  rm -rf "$APT"
  mkdir -p "$APT/sources" "$APT/lists/partial" "$APT/cache/archives/partial"
  cat >"$APT/sources/bookworm-src.sources" <<EOF
Types: deb-src
URIs: $(mirror)
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  APT_OPTIONS=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$APT/sources"
               -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache")
  # apt's download user cannot write into a private folder root made.
  [ "$(id -u)" -ne 0 ] || APT_OPTIONS+=(-o APT::Sandbox::User=root)
  echo "build-windows-libs: fetching ${packages[*]}"
  apt-get -qq "${APT_OPTIONS[@]}" update
  (cd "$DEPS/src" && apt-get -qq "${APT_OPTIONS[@]}" source --download-only "${packages[@]}")
  # apt checked every file against the signed source index; dpkg-source has
  # no keyring of its own to check the .dsc signatures again.
  for dsc in "$DEPS"/src/*.dsc; do
    (cd "$DEPS/src" && dpkg-source --no-check --skip-patches -x "$dsc" >/dev/null)
  done
  rm -rf "$APT"
fi

# ---- Builds ---------------------------------------------------------------
for name in "${wanted[@]}"; do
  source=${FOLDER[$name]}
  [ "${PACKAGE[$name]}" = - ] || source=$DEPS/src/$source
  log=$DEPS/build/$name.log
  echo "build-windows-libs: building $name"
  t0=$(date +%s)
  rm -f "$STAMPS/$name"
  # shellcheck disable=SC2086 # the options are words
  cmake -S "$source" -B "$DEPS/build/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/windows-toolchain.cmake" -DQP_WINDOWS_DEPS="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    ${OPTIONS[$name]} >"$log" 2>&1 &&
    cmake --build "$DEPS/build/$name" -j"$JOBS" >>"$log" 2>&1 &&
    cmake --install "$DEPS/build/$name" >>"$log" 2>&1 ||
    { tail -n 40 "$log" >&2; echo "build-windows-libs: $name failed (log: $log)" >&2; exit 1; }
  recipe "$name" >"$STAMPS/$name"
  echo "build-windows-libs: $name took $(($(date +%s) - t0)) s"
done

rm -rf "$DEPS/build" "$DEPS/src"
echo "build-windows-libs: done in $(($(date +%s) - started)) s, in $PREFIX"

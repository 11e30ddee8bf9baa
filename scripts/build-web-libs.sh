#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_image, zlib, mbedtls,
# libzip with AES) with Debian's Emscripten from Debian's own source
# packages, pinned to the bookworm versions, into one static prefix:
#
#   scripts/build-web-libs.sh [BUILD_DIR]     (default: build-web)
#
# leaves BUILD_DIR/deps/{include,lib} and works in BUILD_DIR/deps-work. It
# runs once: a second run finds every library's stamp and does nothing; a
# run after a failure builds only what is missing. The stamps carry this
# script's checksum, so editing the script rebuilds everything.
#
# The sources come through a private apt configuration (its own deb-src
# entry, its own lists and cache), so the machine's apt sources stay as
# they are. Debian's patches are not applied: they fit the libraries to a
# Debian system, not to the browser.
#
# Time: SDL2's own CMake configure (every check an emcc link) took most of
# the ten minutes this used to take, so SDL2 and SDL2_image are compiled
# straight from their source lists with SDL's own Emscripten configuration
# header, as Emscripten's SDL2 port does; zlib, mbedtls and libzip keep
# their own build systems. The two chains run side by side.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-build-web}
mkdir -p "$BUILD_DIR"
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
PREFIX=$BUILD_DIR/deps
WORK=$BUILD_DIR/deps-work
JOBS=${JOBS:-2}

# Debian bookworm's versions; a source package is fetched by exactly this.
SOURCES=(
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "zlib=1:1.2.13.dfsg-1"
  "mbedtls=2.28.3-1"
  "libzip=1.7.3-1"
)
# Folders the sources unpack into.
SDL_SRC=libsdl2-2.26.5+dfsg
IMAGE_SRC=libsdl2-image-2.6.3+dfsg
ZLIB_SRC=zlib-1.2.13.dfsg
MBEDTLS_SRC=mbedtls-2.28.3
LIBZIP_SRC=libzip-1.7.3

RECIPE=$(sha256sum "$0" | cut -d' ' -f1)
LIBS=(sdl2 sdl2_image zlib mbedtls libzip)

say() { echo "web-libs: $*"; }
die() { echo "web-libs: $*" >&2; exit 1; }

is_built() { [ "$(cat "$PREFIX/.stamps/$1" 2>/dev/null)" = "$RECIPE" ]; }
mark_built() { mkdir -p "$PREFIX/.stamps" && echo "$RECIPE" >"$PREFIX/.stamps/$1"; }

all_built=1
for lib in "${LIBS[@]}"; do is_built "$lib" || all_built=0; done
if [ $all_built = 1 ]; then
  say "up to date in $PREFIX"
  exit 0
fi

for tool in emcc emcmake emconfigure emar cmake ninja apt-get dpkg-source node; do
  command -v "$tool" >/dev/null 2>&1 ||
    die "$tool is missing: run scripts/install-deps.sh (it installs emscripten, ninja-build, dpkg-dev)"
done

# Emscripten 3.1.6 under this machine's node: Debian's node modules (acorn)
# are not on node's own search path, and node 20's built-in fetch breaks
# the generated code when it runs under node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
# emcmake names `node --experimental-wasm-threads` as CMake's emulator,
# which node 20 rejects: CMake's size checks would then read garbage.
EMULATOR=$(command -v node)

mkdir -p "$WORK/logs" "$PREFIX/include" "$PREFIX/lib"
LOGS=$WORK/logs

# step NAME COMMAND...: runs a build step with its output in a log; on
# failure shows the log's end and fails. The step runs as a job of its own
# so that `set -e` stops it at its first failing command (inside an `if`
# bash would ignore -e).
step() {
  local name=$1
  shift
  local log=$LOGS/$name.log start=$SECONDS
  "$@" >"$log" 2>&1 &
  if ! wait $!; then
    tail -n 40 "$log" >&2
    die "$name failed (whole log: $log)"
  fi
  say "$name done in $((SECONDS - start)) s"
}

# --- sources -----------------------------------------------------------------

# The machine's own Debian entry for bookworm main (same address and
# keyring), as a deb-src entry in a folder of its own.
debian_entry() {
  local uri="" keyring=""
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    read -r uri keyring < <(awk '
      function flush() {
        if (deb && suite && main && uri != "") { print uri, key; found = 1; exit }
        deb = suite = main = 0; uri = key = ""
      }
      /^[ \t]*$/ { flush(); next }
      tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb" || $i == "deb-src") deb = 1 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == "bookworm") suite = 1 }
      tolower($1) == "components:" { for (i = 2; i <= NF; i++) if ($i == "main") main = 1 }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "signed-by:" { key = $2 }
      END { if (!found) flush() }' "$f") || true
    [ -n "$uri" ] && break
  done
  if [ -z "$uri" ] && [ -r /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i == "bookworm" && $(i+1) == "main")
           { print $(i-1); exit } }' /etc/apt/sources.list)
  fi
  # A key written inline in the entry is not a file: use Debian's keyring.
  case $keyring in /*) ;; *) keyring=/usr/share/keyrings/debian-archive-keyring.gpg ;; esac
  echo "${uri:-http://deb.debian.org/debian}" "$keyring"
}

fetch_sources() {
  local apt=$WORK/apt src=$WORK/src
  rm -rf "$apt" "$src"
  mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  local uri keyring
  read -r uri keyring < <(debian_entry)
  cat >"$apt/sources/bookworm-src.sources" <<EOF
Types: deb-src
URIs: $uri
Suites: bookworm
Components: main
Signed-By: $keyring
EOF
  local opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
              -o APT::Sandbox::User="$(id -un)")
  apt-get "${opts[@]}" -q update
  (cd "$src" && apt-get "${opts[@]}" -q source --download-only "${SOURCES[@]}")
  local dsc
  for dsc in "$src"/*.dsc; do
    (cd "$src" && dpkg-source --skip-patches -x "$dsc")
  done
  for dir in $SDL_SRC $IMAGE_SRC $ZLIB_SRC $MBEDTLS_SRC $LIBZIP_SRC; do
    [ -d "$src/$dir" ] || { echo "unpacked source folder $dir is missing"; return 1; }
  done
}

# --- SDL2 and SDL2_image, compiled from their source lists ---------------------

# compile_all OUTDIR FLAGS... -- SOURCE...: compiles each source to its own
# object, JOBS at a time, and fails when any of them fails.
compile_all() {
  local out=$1
  shift
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c \
    'src=$1; shift; obj=$0/$(echo "$src" | tr / _).o; exec emcc "$@" -c "$src" -o "$obj"' \
    "$out" {} "${flags[@]}"
}

build_sdl2() {
  local src=$WORK/src/$SDL_SRC out=$WORK/build/sdl2
  rm -rf "$out"
  # The folders SDL's CMake build takes for every platform, then the
  # browser's own back-ends and the generic or dummy ones that its
  # configuration header (include/SDL_config_emscripten.h) asks for.
  local dirs=(. atomic audio cpuinfo dynapi events file joystick haptic hidapi libm locale misc
              power render render/software render/opengles2 sensor stdlib thread timer video
              video/yuv2rgb
              audio/emscripten audio/dummy audio/disk filesystem/emscripten joystick/emscripten
              locale/emscripten misc/emscripten power/emscripten timer/unix video/emscripten
              haptic/dummy sensor/dummy loadso/dlopen thread/generic)
  local files=() d
  for d in "${dirs[@]}"; do
    files+=("$src/src/$d"/*.c)
  done
  compile_all "$out" -O2 -w -I"$src/include" -- "${files[@]}"
  rm -f "$PREFIX/lib/libSDL2.a"
  emar rcs "$PREFIX/lib/libSDL2.a" "$out"/*.o
  rm -rf "$PREFIX/include/SDL2"
  mkdir -p "$PREFIX/include/SDL2"
  cp "$src"/include/*.h "$PREFIX/include/SDL2/"
}

build_sdl2_image() {
  local src=$WORK/src/$IMAGE_SRC out=$WORK/build/sdl2_image
  rm -rf "$out"
  # PNG only, decoded by the bundled stb_image; the other formats' files
  # compile to stubs that report the format as unsupported.
  compile_all "$out" -O2 -w -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 \
    -I"$PREFIX/include/SDL2" -- "$src"/IMG*.c
  rm -f "$PREFIX/lib/libSDL2_image.a"
  emar rcs "$PREFIX/lib/libSDL2_image.a" "$out"/*.o
  cp "$src/SDL_image.h" "$PREFIX/include/SDL2/"
}

# --- zlib, mbedtls, libzip with their own build systems -----------------------

cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
              -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
              -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" -DBUILD_SHARED_LIBS=OFF)

build_zlib() {
  local src=$WORK/src/$ZLIB_SRC
  (cd "$src" && emconfigure ./configure --static --prefix="$PREFIX" &&
     emmake make -j"$JOBS" libz.a && emmake make install)
}

build_mbedtls() {
  local out=$WORK/build/mbedtls
  rm -rf "$out"
  emcmake cmake -S "$WORK/src/$MBEDTLS_SRC" -B "$out" "${cmake_common[@]}" \
    -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF
  # libzip's AES needs the crypto library alone, not TLS or X.509.
  cmake --build "$out" -j"$JOBS" --target mbedcrypto
  cp "$out/library/libmbedcrypto.a" "$PREFIX/lib/"
  rm -rf "$PREFIX/include/mbedtls" "$PREFIX/include/psa"
  cp -r "$WORK/src/$MBEDTLS_SRC/include/mbedtls" "$WORK/src/$MBEDTLS_SRC/include/psa" "$PREFIX/include/"
}

build_libzip() {
  local out=$WORK/build/libzip
  rm -rf "$out"
  # AES through mbedtls alone; no other compression than zlib's deflate.
  emcmake cmake -S "$WORK/src/$LIBZIP_SRC" -B "$out" "${cmake_common[@]}" \
    -DENABLE_MBEDTLS=ON -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  grep -q '^#define HAVE_MBEDTLS' "$out/config.h" || { echo "libzip found no mbedtls: no AES"; return 1; }
  cmake --build "$out" -j"$JOBS"
  cmake --install "$out"
}

# build_chain LIB...: builds each library not yet stamped, in order.
build_chain() {
  local lib
  for lib in "$@"; do
    is_built "$lib" && continue
    step "$lib" "build_$lib"
    mark_built "$lib"
  done
}

total_start=$SECONDS
if [ "$(cat "$WORK/src/.complete" 2>/dev/null)" != "$RECIPE" ]; then
  step sources fetch_sources
  echo "$RECIPE" >"$WORK/src/.complete"
fi

# Two independent chains side by side: most of the crypto chain's time is
# libzip's configure, one emcc link at a time.
build_chain sdl2 sdl2_image &
graphics_pid=$!
build_chain zlib mbedtls libzip &
crypto_pid=$!
failed=0
wait $graphics_pid || failed=1
wait $crypto_pid || failed=1
[ $failed = 0 ] || die "some libraries failed to build"

say "all libraries built into $PREFIX in $((SECONDS - total_start)) s"

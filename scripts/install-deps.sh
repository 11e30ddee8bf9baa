#!/usr/bin/env bash
# Installs every Debian package QuenPath needs to build, run and test.
# Idempotent and quick when everything is present; uses sudo when not root;
# fails loudly when a package cannot be installed.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config git
  # the SDL2 backend: window, input, drawing, PNG decoding, the resource pack;
  # Xlib for the desktop's scale in the X resources and for its error handlers
  # (a lost display, the window destroyed)
  libsdl2-dev libsdl2-image-dev libzip-dev libx11-dev
  # at run time: SDL's X11 message box draws with the X core fonts; without
  # them no box opens and the message only reaches standard error
  xfonts-base
  # animations from the scripted runner (animated WebP)
  libwebp-dev
  # the asset generator renders its glyph sheets from DejaVu Sans and (the
  # small font) DejaVu Sans Condensed
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  # tests, benchmarks, tools
  googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
  # sanitizers and fuzzing
  clang libclang-rt-14-dev
  # benchmark checks and test helpers
  python3
  # the real-window end-to-end tests and the memory check (xrdb and xset,
  # setxkbmap for the desktop tests)
  xvfb xauth xdotool imagemagick x11-utils x11-xserver-utils x11-xkb-utils valgrind
  # make package and its test: dependencies from the linked libraries, lintian,
  # the desktop-entry and AppStream validators (the test's window closer uses
  # Xlib, libx11-dev above)
  dpkg-dev lintian desktop-file-utils appstream
  # OpenGL without a GPU for the accelerated drawing path's tests and
  # benchmark: Mesa's llvmpipe, through GLX (Xvfb) and EGL (offscreen)
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # the browser build (scripts/build-web-libs.sh unpacks the libraries'
  # Debian sources with dpkg-source) and its tests in headless Chromium
  emscripten ninja-build chromium
  # the Windows build (make windows): the MinGW-w64 cross compilers with
  # posix threads, zlib for Windows, Wine to run the tests, NSIS for the
  # installer (Ninja for the library builds is above)
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
  wine wine64 nsis
)
# node and npm for the browser tests: the machine's own node (with its npm)
# when there is one, Debian's otherwise.
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get update -qq; then
  echo "install-deps: apt-get update failed" >&2
  exit 1
fi
if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps: could not install: ${missing[*]}" >&2
  exit 1
fi

# Check again: apt-get can succeed without installing a package it skipped.
for pkg in "${missing[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  if [ "$status" != "installed" ]; then
    echo "install-deps: package $pkg is still not installed" >&2
    exit 1
  fi
done

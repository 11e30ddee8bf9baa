#!/usr/bin/env bash
# Configuring where a library is too old or missing stops at once, naming
# the library, the version needed and the version found; a library exactly
# at the oldest version passes. pkg-config is pointed at stand-in .pc files
# (PKG_CONFIG_LIBDIR), so the system's own libraries are not seen.
#
#   scripts/test-configure-requirements.sh SOURCE_DIR
set -u

SOURCE=${1:-.}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quenpath-configure.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILED=0

# Runs one configuration with the given "module version" pairs (a module
# left out is missing) and checks its outcome.
#   check NAME EXPECTED_TEXT|- "module version"...
# EXPECTED_TEXT must be in the output of a failed configuration; "-" means
# the requirement checks must all pass.
check() {
  local name=$1 expected=$2
  shift 2
  local pc="$WORK/$name/pkgconfig"
  mkdir -p "$pc"
  local pair
  for pair in "$@"; do
    set -- $pair
    printf 'Name: %s\nDescription: stand-in\nVersion: %s\nCflags:\nLibs:\n' "$1" "$2" >"$pc/$1.pc"
  done
  local out rc
  out=$(PKG_CONFIG_LIBDIR="$pc" PKG_CONFIG_PATH="" cmake -S "$SOURCE" -B "$WORK/$name/build" \
    -DQP_BENCH=OFF 2>&1)
  rc=$?
  # One line per message, however CMake wrapped it.
  local flat
  flat=$(tr -s ' \n' ' ' <<<"$out")
  if [ "$expected" = - ]; then
    if grep -q "QuenPath needs" <<<"$flat"; then
      echo "configure-requirements: FAIL $name: a requirement was not met:"
      echo "$out" | grep -A3 "QuenPath needs"
      FAILED=1
      return
    fi
  elif [ "$rc" = 0 ] || ! grep -qF "$expected" <<<"$flat"; then
    echo "configure-requirements: FAIL $name: expected a failed configuration saying"
    echo "  $expected"
    echo "got (exit $rc):"
    echo "$out" | tail -n 12
    FAILED=1
    return
  fi
  echo "configure-requirements: $name: ok"
}

check oldest-versions - "sdl2 2.24.0" "SDL2_image 2.0.0" "libzip 1.7.0" "x11 1.8.4"
check old-sdl2 "QuenPath needs SDL2 2.24.0 or later; this system has 2.0.20" \
  "sdl2 2.0.20" "SDL2_image 2.6.3" "libzip 1.7.3" "x11 1.8.4"
check old-libzip "QuenPath needs libzip 1.7.0 or later; this system has 1.6.1" \
  "sdl2 2.26.5" "SDL2_image 2.6.3" "libzip 1.6.1" "x11 1.8.4"
check no-sdl2-image "QuenPath needs SDL2_image 2.0.0 or later, and pkg-config finds no SDL2_image" \
  "sdl2 2.26.5" "libzip 1.7.3" "x11 1.8.4"
check no-x11 "finds no x11 (on Debian or Ubuntu: apt-get install libx11-dev)" \
  "sdl2 2.26.5" "SDL2_image 2.6.3" "libzip 1.7.3"

[ "$FAILED" = 0 ] && echo "configure-requirements: PASS"
exit "$FAILED"

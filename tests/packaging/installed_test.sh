#!/usr/bin/env bash
# QuenPath as a user installs it. Builds the Debian package with CPack,
# checks its fields and lintian, unpacks it with dpkg-deb -x (the libraries
# come from the system, as they would), checks the installed files and the
# validators, then starts the program from the menu entry's Exec line through
# the bin link, from an unrelated folder, under Xvfb: the window appears,
# houses are clicked onto the map with real input events, and closing the
# window ends the program with exit code 0. The installed quenpath-lab runs on
# the repository's data, and quenpath-lab and quenpath-script find the pack
# both in the package and in a `make install` into DESTDIR. Every wait polls a condition
# with a deadline.
#
#   tests/packaging/installed_test.sh BUILD_DIR SOURCE_DIR CLOSE_WINDOW_TOOL
set -u

BUILD=$1
SOURCE=$2
CLOSER=$3
# WORK, APP_PID, say, fail, wait_for, start_xvfb; the clean-up at exit
. "$SOURCE/scripts/x11-test-lib.sh" package PACKAGE_KEEP
# What the program said, once it has run.
show_failure() {
  if [ -f "$WORK/program.log" ]; then cat "$WORK/program.log"; fi
}

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli Xvfb \
  xdotool xdpyinfo xprop import convert identify; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

# ---- The package -----------------------------------------------------------------
VERSION=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
[ -n "$VERSION" ] || fail "no package version in $BUILD/CPackConfig.cmake"
DEB="$WORK/pkg/quenpath_${VERSION}_$(dpkg --print-architecture).deb"
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log"; fail "cpack failed"; }
[ -f "$DEB" ] || { ls "$WORK/pkg"; fail "no $(basename "$DEB")"; }
say "built $(basename "$DEB"), $(stat -c %s "$DEB") bytes"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = quenpath ] || fail "Package: $(field Package)"
[ "$(field Section)" = education ] && [ "$(field Priority)" = optional ] ||
  fail "Section/Priority: $(field Section)/$(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# Computed from what the binaries link, not listed by hand.
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libzip4 libstdc++6; do
  [[ ", $(field Depends)," == *", $lib "* ]] || fail "Depends lacks $lib: $(field Depends)"
done
[[ "$(field Recommends)" == *xfonts-base* ]] || fail "Recommends lacks xfonts-base: $(field Recommends)"
say "Depends: $(field Depends)"

lintian --fail-on error "$DEB" >"$WORK/lintian.log" 2>&1 || {
  cat "$WORK/lintian.log"
  fail "lintian reports errors"
}
grep '^[EW]:' "$WORK/lintian.log" || say "lintian: no errors or warnings"

# ---- The installed files ---------------------------------------------------------
ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb -x failed"
for f in usr/lib/quenpath/quenpath usr/bin/quenpath-lab usr/bin/quenpath-script; do
  [ -x "$ROOT/$f" ] && [ ! -L "$ROOT/$f" ] || fail "$f is not an executable file"
done
[ "$(readlink "$ROOT/usr/bin/quenpath")" = ../lib/quenpath/quenpath ] ||
  fail "usr/bin/quenpath is not the link ../lib/quenpath/quenpath"
DESKTOP="$ROOT/usr/share/applications/quenpath.desktop"
METAINFO=$(ls "$ROOT"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)
for f in usr/lib/quenpath/Graphics.paq "${DESKTOP#"$ROOT/"}" "${METAINFO#"$ROOT/"}" \
  usr/share/man/man1/quenpath.1.gz usr/share/man/man1/quenpath-lab.1.gz \
  usr/share/man/man1/quenpath-script.1.gz usr/share/doc/quenpath/copyright \
  usr/share/doc/quenpath/changelog.gz; do
  [ -s "$ROOT/$f" ] || fail "${f:-the metainfo file} is missing or empty"
done
for size in 48 64 128 256; do
  icon="$ROOT/usr/share/icons/hicolor/${size}x$size/apps/quenpath.png"
  [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x$size" ] ||
    fail "no ${size}x$size PNG icon at ${icon#"$ROOT/"}"
done

desktop-file-validate "$DESKTOP" || fail "desktop-file-validate rejects quenpath.desktop"
appstreamcli validate --no-net "$METAINFO" || fail "appstreamcli rejects $(basename "$METAINFO")"
grep -qx 'Icon=quenpath' "$DESKTOP" || fail "the desktop file does not name the quenpath icon"
grep -q '<launchable type="desktop-id">quenpath.desktop</launchable>' "$METAINFO" ||
  fail "the metainfo file does not launch quenpath.desktop"
say "installed files present and valid"

# ---- The program, started as the menu starts it -----------------------------------
start_xvfb 1280x1024x24 "$WORK/xvfb.log" || fail "no X server"

EXEC=$(sed -n 's/^Exec=//p' "$DESKTOP")
[ "$EXEC" = quenpath ] || fail "unexpected Exec line: $EXEC"
mkdir -p "$WORK/elsewhere"
(cd "$WORK/elsewhere" && PATH="$ROOT/usr/bin:$PATH" SDL_VIDEODRIVER=x11 exec $EXEC) \
  >"$WORK/program.log" 2>&1 &
APP_PID=$!

TITLE="$(sed -n 's/.*PROGRAM_NAME\[\] = "\(.*\)";/\1/p' "$SOURCE/app/config.h") - $(sed -n \
  's/.*SITE_NAME\[\] = "\(.*\)";/\1/p' "$SOURCE/app/config.h")"
wait_for_window "^$TITLE\$" 30
say "window \"$TITLE\" up"
# Docks and task bars match the window to the menu entry by its class.
WM_CLASS=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP")
xprop -id "$WID" WM_CLASS | grep -q "\"$WM_CLASS\"\$" ||
  fail "the window's class ($(xprop -id "$WID" WM_CLASS)) is not StartupWMClass=$WM_CLASS"

# Pixels of the window's rectangle W x H at (X0, Y0) that are not black.
lit() { # x0 y0 w h
  import -window root -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage "$WORK/shot.png" 2>/dev/null &&
    convert "$WORK/shot.png" -alpha off -depth 8 -format %c histogram:info:- |
    awk -F'[(),:]' '{ if ($3 + $4 + $5 > 30) s += $1 } END { print s + 0 }'
}
above() { # x0 y0 w h threshold
  local n
  n=$(lit "$1" "$2" "$3" "$4") && [ "${n:-0}" -gt "$5" ]
}
TIMEOUT=20 wait_for "the first frame" above 1000 820 200 130 200

# Away from the logo and the credits; a house is drawn from the pack's image.
for spot in 150,150 820,600 300,880; do
  hx=${spot%,*}
  hy=${spot#*,}
  [ "$(lit $((hx - 12)) $((hy - 14)) 24 24)" -lt 50 ] || fail "the map at $hx,$hy is not empty"
  xdotool mousemove --sync $((WX + hx)) $((WY + hy))
  xdotool mousedown 1
  TIMEOUT=10 wait_for "a house at $hx,$hy" above $((hx - 12)) $((hy - 14)) 24 24 150
  xdotool mouseup 1
done
say "three houses clicked onto the map"

"$CLOSER" "$WID" || fail "could not ask the window to close"
closed() { ! kill -0 "$APP_PID" 2>/dev/null; }
TIMEOUT=10 wait_for "the program to end after its window was closed" closed
expect_clean_exit "after its window was closed"
say "window closed: exit code 0"

# ---- The tools -------------------------------------------------------------------
DATA="$SOURCE/data/tsplib"
(cd "$WORK/elsewhere" && "$ROOT/usr/bin/quenpath-lab" "$DATA/berlin52.tsp" --generations 100 \
  --opt "$DATA/berlin52.opt.tour") >"$WORK/lab.log" 2>&1 || { cat "$WORK/lab.log"; fail "quenpath-lab failed"; }
RATIO=$(sed -n 's/^mean ratio \([0-9.]*\)$/\1/p' "$WORK/lab.log")
awk -v r="$RATIO" 'BEGIN { exit !(r >= 0.999 && r < 10) }' ||
  { cat "$WORK/lab.log"; fail "quenpath-lab gave no sensible mean ratio"; }
say "quenpath-lab on berlin52: mean ratio $RATIO"

# `make install` into DESTDIR under another prefix keeps the same layout.
DESTDIR="$WORK/destdir" cmake --install "$BUILD" --prefix /opt/quenpath >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "cmake --install failed"; }
[ -x "$WORK/destdir/opt/quenpath/bin/quenpath" ] && [ -s "$WORK/destdir/opt/quenpath/lib/quenpath/Graphics.paq" ] ||
  fail "the DESTDIR install lacks the program or its pack"

# quenpath-lab and quenpath-script read the pack from lib/quenpath when it is
# not beside them.
(cd "$WORK/elsewhere" && "$WORK/destdir/opt/quenpath/bin/quenpath-lab" "$DATA/berlin52.tsp" \
  --generations 5) >"$WORK/lab.log" 2>&1 || { cat "$WORK/lab.log"; fail "quenpath-lab failed after make install"; }
for bin in "$ROOT/usr/bin" "$WORK/destdir/opt/quenpath/bin"; do
  printf 'move 300 300\ndown left\nframes 2\nup left\nframes 5\ndump %s\n' "$WORK/state.json" |
    (cd "$WORK/elsewhere" && "$bin/quenpath-script" -) >"$WORK/script.log" 2>&1 ||
    { cat "$WORK/script.log"; fail "$bin/quenpath-script failed"; }
  grep -q '"houses": \[$' "$WORK/state.json" && grep -q '"x": 300.0' "$WORK/state.json" ||
    fail "$bin/quenpath-script placed no house"
  rm -f "$WORK/state.json"
done
say "quenpath-lab and quenpath-script run from the package and from make install"
say "PASS"

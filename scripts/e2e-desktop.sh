#!/usr/bin/env bash
# QuenPath on a desktop, in real windows under Xvfb, with real input events
# (xdotool), real X resources (xrdb), real keyboard layouts (setxkbmap) and
# the real message boxes. One part per run:
#
#   hidpi    a 3000 x 2400 screen with Xft.dpi 192: the window opens at
#            2400 x 1920, a press at window pixel (600, 600) adds the house
#            at (300, 300), and every drawn pixel is a sharp 2 x 2 square.
#   boxes    the house-limit box and the start-up box appear as windows
#            named after their caption, hold the program until Return, and
#            the program then goes on or ends with 0; with no font for the
#            box on the X server the message goes to standard error.
#   layouts  the physical F key steps the evolution under Russian and Greek
#            layouts; under Dvorak the key labelled F does and the one in
#            QWERTY's F place (Dvorak's U) does not.
#
# The program runs as build/tests/e2e/window_session (the real program with
# houses placed ahead and a state dump, see its source) or, for the start-up
# box, as the built quenpath alone in a folder without its pack. Every wait
# polls for a condition with a deadline; the only fixed pauses are the
# windows in which something must NOT happen.
#
#   scripts/e2e-desktop.sh BUILD_DIR hidpi|boxes|layouts
set -u

BUILD=${1:-build}
PART=${2:-}
SESSION="$BUILD/tests/e2e/window_session"
PROGRAM="$BUILD/quenpath"
# WORK, APP_PID, say, fail, wait_for, start_xvfb; the clean-up at exit
. "$(dirname "$0")/x11-test-lib.sh" "e2e-desktop $PART" E2E_KEEP
show_failure() {
  for log in "$WORK"/*.log; do
    [ -f "$log" ] && { echo "---- $(basename "$log") (last lines)"; tail -n 15 "$log"; }
  done
}

case "$PART" in
  hidpi) TOOLS="Xvfb xdotool xwininfo xprop xrdb import convert python3" ;;
  boxes) TOOLS="Xvfb xdotool xwininfo xprop xset python3" ;;
  layouts) TOOLS="Xvfb xdotool xwininfo xprop setxkbmap python3" ;;
  *)
    echo "usage: $0 BUILD_DIR hidpi|boxes|layouts" >&2
    exit 2
    ;;
esac
for tool in $TOOLS; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done
[ -x "$SESSION" ] || fail "no $SESSION"

# An X server of the given size; it keeps its resources (xrdb) when its last
# client leaves.
start_x() { # WxH
  start_xvfb "${1}x24" "$WORK/xvfb.log" || fail "no X server"
  say "X server on $DISPLAY ($1)"
}

# The window session (the real program); its output goes to session.log.
start_session() { # args...
  : >"$WORK/session.log"
  SDL_VIDEODRIVER=x11 "$SESSION" --dump "$WORK/state.json" "$@" >"$WORK/session.log" 2>&1 &
  APP_PID=$!
}

# The top-level window whose _NET_WM_NAME matches a shell pattern, in WID.
window_named() { # pattern
  local id name
  for id in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    name=$(xprop -id "$id" _NET_WM_NAME 2>/dev/null) || continue
    name=${name#*= \"}
    name=${name%\"}
    # shellcheck disable=SC2254
    case "$name" in $1)
      WID=$id
      return 0
      ;;
    esac
  done
  return 1
}
no_window_named() { ! window_named "$1"; }
# Position and size of window WID in WX, WY, WW, WH.
geometry() {
  local info
  info=$(xwininfo -id "$WID") || return 1
  WX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  WY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WW=$(awk '/Width:/ {print $2}' <<<"$info")
  WH=$(awk '/Height:/ {print $2}' <<<"$info")
}
main_window() {
  TIMEOUT=30 wait_for "the QuenPath window" window_named "QuenPath - *"
  MAIN=$WID
  geometry
  say "window $MAIN at $WX,$WY size ${WW}x$WH"
}

# A Python expression over the state dump `d`, printed; fails while there is
# no dump yet.
state() { # expression
  python3 - "$WORK/state.json" "$1" <<'EOF' 2>/dev/null
import json, sys
d = json.load(open(sys.argv[1]))
print(eval(sys.argv[2]))
EOF
}
state_is() { [ "$(state "$1")" = "$2" ]; }
houses() { state 'len(d["houses"])'; }
generation() { state 'max([c["generation"] for c in d["candidates"]] or [0])'; }
last_frame() { awk '/^frame / {n = $2} END {print n + 0}' "$WORK/session.log"; }
frames_after() { [ "$(last_frame)" -gt "$1" ]; }
ready() { grep -q '^ready' "$WORK/session.log"; }
exited() { ! kill -0 "$APP_PID" 2>/dev/null; }

# Window pixel (x, y) of the main window to the screen.
move_to() { xdotool mousemove --sync $((WX + $1)) $((WY + $2)); }

# Ends the session with Ouit (the button lit under the pointer first: grey
# brighter than its half-transparent white at rest can draw, at most 128);
# the exit code must be 0.
quit_with_ouit() { # scale
  local s=$1
  move_to $((1080 * s)) $((940 * s))
  ouit_lit() {
    import -window root -crop "$((28 * s))x$((16 * s))+$((WX + 1066 * s))+$((WY + 932 * s))" \
      +repage "$WORK/ouit.png" 2>/dev/null &&
      [ "$(convert "$WORK/ouit.png" -alpha off -depth 8 -format %c histogram:info:- |
        awk -F'[(),:]' '$3 > 160 && $3 == $4 && $4 == $5 {n += $1} END {print n + 0}')" -gt 10 ]
  }
  TIMEOUT=15 wait_for "Ouit under the pointer" ouit_lit
  # A click inside the hold-off of the last action is ignored, as the
  # program means it to be: click again until the program ends.
  click_ouit() {
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
    local deadline=$((SECONDS + 2))
    until exited; do
      [ "$SECONDS" -lt "$deadline" ] || return 1
      sleep 0.1
    done
  }
  TIMEOUT=20 wait_for "the program to end after Ouit" click_ouit
  expect_clean_exit "after Ouit"
}

# ---- hidpi ---------------------------------------------------------------------
# True when the window's rectangle holds more than `min` lit pixels and every
# 2 x 2 square at even window coordinates is one colour: nearest-neighbour
# upscaling. Linear upscaling blends the squares at every edge.
sharp_squares() { # x0 y0 w h min
  import -window root -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage "$WORK/sharp.png" \
    2>/dev/null || return 1
  convert "$WORK/sharp.png" -alpha off -depth 8 rgb:- | python3 -c '
import sys
w, h, least = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
p = sys.stdin.buffer.read()
def px(x, y):
    i = 3 * (y * w + x)
    return p[i:i + 3]
lit = blended = 0
for y in range(0, h - 1, 2):
    for x in range(0, w - 1, 2):
        a = px(x, y)
        if sum(a) > 30: lit += 4
        if not (a == px(x + 1, y) == px(x, y + 1) == px(x + 1, y + 1)): blended += 1
print("lit %d, squares not of one colour %d" % (lit, blended))
sys.exit(0 if lit > least and blended == 0 else 1)' "$3" "$4" "$5" >"$WORK/sharp.txt"
}

part_hidpi() {
  start_x 3000x2400
  echo "Xft.dpi: 192" | xrdb -nocpp -merge || fail "xrdb cannot set Xft.dpi"
  start_session
  main_window
  [ "$WW" = 2400 ] && [ "$WH" = 1920 ] || fail "the window is ${WW}x$WH, not 2400x1920"
  # The label list at the top of the panel once drawn: glyphs of 2 x 2 squares.
  TIMEOUT=30 wait_for "sharp labels in the panel" sharp_squares 1920 0 480 480 2000
  say "labels drawn at scale 2 with nearest-neighbour squares ($(cat "$WORK/sharp.txt"))"

  move_to 600 600
  xdotool mousedown 1
  TIMEOUT=15 wait_for "a house" state_is 'len(d["houses"])' 1
  xdotool mouseup 1
  local at
  at=$(state '"%g,%g" % (d["houses"][0]["x"], d["houses"][0]["y"])')
  [ "$at" = "300,300" ] || fail "the press at window pixel (600, 600) put the house at ($at)"
  say "window pixel (600, 600) added the house at ($at)"
  quit_with_ouit 2
  say "Ouit at scale 2: exit code 0"
}

# ---- boxes ---------------------------------------------------------------------
part_boxes() {
  start_x 1280x1024
  # The house-limit box: 200 houses, then a press on free ground.
  start_session --houses 200
  TIMEOUT=60 wait_for "200 houses placed" ready
  main_window
  move_to 920 500
  xdotool mousedown 1
  TIMEOUT=15 wait_for "the house-limit box" window_named QuenPath
  local box=$WID
  xdotool mouseup 1
  local frame
  frame=$(last_frame)
  say "box $box named \"QuenPath\" is up at frame $frame"
  # Held behind the box: no frame runs while it is up.
  sleep 1
  [ "$(last_frame)" = "$frame" ] || fail "frames ran behind the box ($frame -> $(last_frame))"
  window_named QuenPath || fail "the box went away by itself"
  [ "$(houses)" = 200 ] || fail "$(houses) houses after the limit was hit"

  xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
  xdotool key Return
  TIMEOUT=10 wait_for "the box to close on Return" no_window_named QuenPath
  TIMEOUT=15 wait_for "frames after the box" frames_after "$frame"
  say "Return closed the box; frames run again ($frame -> $(last_frame))"
  # It takes input again: the right button deletes the first house (40, 40).
  move_to 40 40
  xdotool mousedown 3
  TIMEOUT=15 wait_for "a house deleted after the box" state_is 'len(d["houses"])' 199
  xdotool mouseup 3
  say "a house deleted after the box: 199 left"
  quit_with_ouit 1
  say "Ouit: exit code 0"

  # The start-up box: the program alone, without its pack.
  [ -x "$PROGRAM" ] || fail "no $PROGRAM"
  mkdir -p "$WORK/nopack" "$WORK/nopath"
  cp "$PROGRAM" "$WORK/nopack/quenpath"
  start_lone() {
    (cd "$WORK/nopack" && PATH="$WORK/nopath" SDL_VIDEODRIVER=x11 exec ./quenpath) \
      >"$WORK/startup.log" 2>&1 &
    APP_PID=$!
  }
  start_lone
  TIMEOUT=30 wait_for "the start-up box" window_named Error
  box=$WID
  sleep 1
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended with its box still up"
  window_named Error || fail "the start-up box went away by itself"
  xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
  xdotool key Return
  TIMEOUT=10 wait_for "the program to end after Return" exited
  expect_clean_exit "after its start-up box"
  ! grep -q "Can't load graphics" "$WORK/startup.log" ||
    fail "the message went to standard error although the box was shown"
  say "start-up box \"Error\" held the program until Return; exit code 0"

  # No font for the box on the X server (a desktop without the X core
  # fonts) and no zenity on PATH: the message goes to standard error.
  xset fp= built-ins || fail "xset cannot set the font path"
  start_lone
  TIMEOUT=30 wait_for "the program to end without a box" exited
  expect_clean_exit "when no box could be shown"
  grep -q "^Error: Can't load graphics.$" "$WORK/startup.log" ||
    fail "no \"Error: Can't load graphics.\" on standard error when no box could be shown"
  say "without fonts for the box: the message on standard error, exit code 0"
}

# ---- layouts -------------------------------------------------------------------
# X key codes (evdev) by position: where QWERTY has F and where it has Y.
KEY_AT_F=41
KEY_AT_Y=29

part_layouts() {
  start_x 1280x1024
  start_session --houses 5
  TIMEOUT=60 wait_for "5 houses placed" ready
  main_window
  xdotool windowfocus --sync "$MAIN" 2>/dev/null || xdotool windowfocus "$MAIN"
  local g
  # Holds a key until the evolution has run, by X key code.
  steps() { # layout keycode
    g=$(generation)
    xdotool keydown "$2"
    TIMEOUT=15 wait_for "a generation with the key $2 under $1" \
      eval '[ "$(generation)" -gt "$g" ]'
    xdotool keyup "$2"
    say "$1: key code $2 stepped the evolution (generation $g -> $(generation))"
  }
  setxkbmap ru || fail "setxkbmap ru"
  steps "Russian" $KEY_AT_F
  setxkbmap gr || fail "setxkbmap gr"
  steps "Greek" $KEY_AT_F
  setxkbmap us -variant dvorak || fail "setxkbmap us dvorak"
  g=$(generation)
  xdotool keydown $KEY_AT_F
  sleep 1
  xdotool keyup $KEY_AT_F
  [ "$(generation)" = "$g" ] || fail "Dvorak's U (QWERTY's F place) stepped the evolution"
  say "Dvorak: the key in QWERTY's F place (U) left generation $g alone"
  steps "Dvorak" $KEY_AT_Y
  setxkbmap us
  quit_with_ouit 1
}

"part_$PART"
say "PASS"

#!/usr/bin/env bash
# The X server starter of the shell scripts (scripts/xvfb.sh): the display
# it gives answers, at the screen asked for, with -noreset and without the
# caller's GDK_SCALE; two shells get two displays; the server ends with
# stop_xvfb, with a second start and with the shell that started it, even
# one killed outright; a screen Xvfb refuses and a server that never comes
# up are reported, with nothing left running. Every wait polls a condition
# with a deadline.
#
#   tests/scripts/xvfb_test.sh SOURCE_DIR
set -u

SOURCE=$1
# WORK, APP_PID (here the other shell), say, fail, wait_for, start_xvfb; the
# clean-up at exit
. "$SOURCE/scripts/x11-test-lib.sh" xvfb-starter E2E_KEEP

# True while the process runs (a zombie waiting for its parent has ended).
running() { # pid
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}
stopped() { ! running "$1"; }
answers() { xdpyinfo -display "$1" >/dev/null 2>&1; }
silent() { ! answers "$1"; }

# ---- A display that answers, as asked for ---------------------------------------
export GDK_SCALE=3
start_xvfb 640x480x24 "$WORK/first.log" || fail "start_xvfb failed"
FIRST=$XVFB_PID
FIRST_DISPLAY=$DISPLAY
[[ $DISPLAY =~ ^:[0-9]+$ ]] || fail "DISPLAY is '$DISPLAY'"
answers "$DISPLAY" || fail "$DISPLAY does not answer right after start_xvfb"
xdpyinfo -display "$DISPLAY" | grep -q 'dimensions: *640x480 pixels' ||
  fail "the screen is not 640x480: $(xdpyinfo -display "$DISPLAY" | grep dimensions)"
[ -z "${GDK_SCALE+set}" ] || fail "GDK_SCALE is still set ($GDK_SCALE)"
tr '\0' ' ' <"/proc/$FIRST/cmdline" | grep -q -- ' -noreset ' || fail "Xvfb runs without -noreset"
say "server $FIRST on $DISPLAY answers, 640x480, -noreset, GDK_SCALE unset"

# ---- Another shell, another display; killed outright, its server ends too --------
mkfifo "$WORK/hold"
bash -c '. "$1/scripts/xvfb.sh"
  start_xvfb 320x240x24 "$2/other.log" || exit 1
  echo "$DISPLAY $XVFB_PID" >"$2/other.tmp" && mv "$2/other.tmp" "$2/other"
  read -r _ <"$2/hold"  # blocks in the shell itself until it is killed' \
  other "$SOURCE" "$WORK" &
APP_PID=$!
other_up() {
  running "$APP_PID" || fail "the other shell ended: $(cat "$WORK/other.log" 2>/dev/null)"
  [ -s "$WORK/other" ]
}
TIMEOUT=20 wait_for "the other shell's server" other_up
read -r OTHER_DISPLAY OTHER_SERVER <"$WORK/other"
[ "$OTHER_DISPLAY" != "$FIRST_DISPLAY" ] || fail "both servers on $OTHER_DISPLAY"
answers "$OTHER_DISPLAY" || fail "the other server on $OTHER_DISPLAY does not answer"
answers "$FIRST_DISPLAY" || fail "the first server stopped answering"
kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null
APP_PID=""
TIMEOUT=10 wait_for "the killed shell's server to end" stopped "$OTHER_SERVER"
say "another shell got $OTHER_DISPLAY; killed with SIGKILL, its server $OTHER_SERVER ended"

# ---- A second start stops the first; stop_xvfb stops the second ------------------
start_xvfb 640x480x24 "$WORK/second.log" || fail "the second start_xvfb failed"
SECOND=$XVFB_PID
stopped "$FIRST" || fail "the first server $FIRST still runs after the second start"
answers "$DISPLAY" || fail "the second server on $DISPLAY does not answer"
SECOND_DISPLAY=$DISPLAY
stop_xvfb
[ -z "$XVFB_PID" ] || fail "XVFB_PID is still $XVFB_PID after stop_xvfb"
stopped "$SECOND" || fail "the server $SECOND still runs after stop_xvfb"
TIMEOUT=5 wait_for "$SECOND_DISPLAY to stop answering" silent "$SECOND_DISPLAY"
say "a second start stopped the first; stop_xvfb stopped the second"

# ---- Failures: reported, nothing left running --------------------------------------
refused() { # what expected-in-stderr start_xvfb-args...
  local what=$1 expected=$2 started=$SECONDS
  shift 2
  if start_xvfb "$@" 2>"$WORK/error.txt"; then fail "start_xvfb succeeded with $what"; fi
  grep -q "$expected" "$WORK/error.txt" || fail "$what: no '$expected' in: $(cat "$WORK/error.txt")"
  [ -z "$XVFB_PID" ] || fail "$what: XVFB_PID is $XVFB_PID"
  say "$what: refused after $((SECONDS - started)) s with '$expected'"
}
refused "a screen Xvfb refuses" "Invalid screen configuration" garbage "$WORK/garbage.log"
# An Xvfb that never says its display: given up at the deadline, and ended.
mkdir "$WORK/bin"
printf '#!/bin/sh\necho "$$" >"%s"\nexec sleep 300\n' "$WORK/mute.pid" >"$WORK/bin/Xvfb"
chmod +x "$WORK/bin/Xvfb"
PATH="$WORK/bin:$PATH" XVFB_TIMEOUT=1 refused "a server that never comes up" "did not start" \
  640x480x24 "$WORK/mute.log"
stopped "$(cat "$WORK/mute.pid")" || fail "the server that never came up still runs"
say "PASS"

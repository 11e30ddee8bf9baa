# Shared by the shell tests that drive real windows: polling for a condition
# and starting an Xvfb of their own. Source it after defining `fail` (which
# must not return) and `WORK` (a scratch folder); the caller's clean-up stops
# $XVFB_PID.

# Polls "$@" every 0.1 s until it succeeds or $TIMEOUT seconds have passed.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + TIMEOUT))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

# Starts Xvfb with the given screen (e.g. 1280x1024x24), waits until it takes
# clients, and exports DISPLAY. Xvfb picks a free display itself and writes
# its number to fd 3 once it is ready, so several tests can share the
# machine. -noreset: an X server with no clients left resets itself and turns
# away whoever connects meanwhile, so the program, starting just after a
# probe such as xdpyinfo has gone, would fail now and then with "x11 not
# available" (a desktop always has other clients, and never sees this).
start_xvfb() { # SCREEN
  Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp 3>"$WORK/display" \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  TIMEOUT=15 wait_for "the X server" grep -q '^[0-9][0-9]*$' "$WORK/display"
  export DISPLAY=":$(cat "$WORK/display")"
  TIMEOUT=15 wait_for "the X server on $DISPLAY" xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
}

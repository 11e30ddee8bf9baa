#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display (with GLX, so OpenGL comes from
# Mesa's llvmpipe) and passes on its exit code. Xvfb picks a free display
# itself, so several runs can share the machine.
#
#   scripts/with-xvfb.sh COMMAND [ARGS...]
#
# XVFB_SCREEN sets the screen (default 1280x1024x24).
set -u

[ $# -ge 1 ] || { echo "usage: with-xvfb.sh COMMAND [ARGS...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "with-xvfb: Xvfb is not installed" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# -noreset: the command may close its last connection and open a new one
# (one program run after another); an X server resets itself in between and
# turns clients away meanwhile.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
  3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
# Xvfb writes the display number once it accepts clients.
for _ in $(seq 150); do
  grep -q '^[0-9][0-9]*$' "$WORK/display" 2>/dev/null && break
  kill -0 "$XVFB_PID" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '^[0-9][0-9]*$' "$WORK/display" 2>/dev/null; then
  echo "with-xvfb: Xvfb did not start:" >&2
  cat "$WORK/xvfb.log" >&2
  exit 2
fi

DISPLAY=":$(cat "$WORK/display")" SDL_VIDEODRIVER=x11 "$@"

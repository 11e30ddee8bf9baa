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

# start_xvfb and stop_xvfb
. "$(dirname "$0")/xvfb.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
cleanup() {
  stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

start_xvfb "${XVFB_SCREEN:-1280x1024x24}" "$WORK/xvfb.log" || {
  echo "with-xvfb: no X server" >&2
  exit 2
}
SDL_VIDEODRIVER=x11 "$@"

# shellcheck shell=bash
# Shared by the shell tests that drive real windows: polling for a condition,
# ending what they started, and an X server of their own (scripts/xvfb.sh:
# start_xvfb, stop_xvfb). Source it after defining `fail` (which must not
# return).

. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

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

# Ends a process this shell started, if it still runs, and reaps it.
end_process() { # pid
  if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  fi
}

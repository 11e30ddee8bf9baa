# shellcheck shell=bash
# The frame of the shell tests that drive real windows. Source it with the
# test's name and the variable that keeps its files:
#
#   . scripts/x11-test-lib.sh e2e-window E2E_KEEP
#
# It gives WORK (a scratch folder), APP_PID (the program under test, "" when
# none), say and fail, wait_for, wait_for_window, expect_clean_exit,
# end_process, and an X server of the test's own (scripts/xvfb.sh:
# start_xvfb, stop_xvfb). At exit it ends APP_PID and
# the X server and removes WORK, unless the test failed or the keep variable
# is set. A test with more to show when it fails defines show_failure.

. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

TEST_NAME=$1
TEST_KEEP=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quenpath-${TEST_NAME%% *}.XXXXXX")
APP_PID=""
TEST_FAILED=0

say() { echo "$TEST_NAME [$SECONDS s]: $*"; }

# Ends the test with a message; it does not return.
fail() {
  say "FAIL: $*"
  if declare -F show_failure >/dev/null; then show_failure; fi
  TEST_FAILED=1
  exit 1
}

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

# True once the program in APP_PID shows a window whose title matches the
# pattern (xdotool's), left in WID; fails when the program has ended.
window_shown() { # title-pattern
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before its window showed"
  WID=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$WID" ]
}

# Waits up to the given seconds for the program's window (window_shown) and
# leaves its place and size in WX, WY, WIDTH and HEIGHT.
wait_for_window() { # title-pattern seconds
  TIMEOUT=$2 wait_for "a window named $1" window_shown "$1"
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  # shellcheck disable=SC2034  # for the test that sourced this
  WX=$X
  # shellcheck disable=SC2034
  WY=$Y
}

# Reaps the program in APP_PID, which has ended, and fails unless its exit
# code is 0; the words say when it ended, for the message.
expect_clean_exit() { # words
  wait "$APP_PID"
  local code=$?
  APP_PID=""
  [ "$code" = 0 ] || fail "the program ended with $code $1"
}

# Ends a process this shell started, if it still runs, and reaps it.
end_process() { # pid
  if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  fi
}

end_test() {
  end_process "$APP_PID"
  stop_xvfb
  if [ "$TEST_FAILED" = 0 ] && [ -z "${!TEST_KEEP:-}" ]; then
    rm -rf "$WORK"
  else
    say "files kept in $WORK"
  fi
}
trap end_test EXIT

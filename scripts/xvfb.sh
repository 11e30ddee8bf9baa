# shellcheck shell=bash
# An X server of one's own (Xvfb) for the scripts that put real windows on
# a screen. Source it, then from the script's own shell (not a subshell):
#
#   start_xvfb SCREEN LOG    e.g. start_xvfb 1280x1024x24 "$WORK/xvfb.log"
#   stop_xvfb
#
# (LOG.display holds the display number while the server starts.)
# start_xvfb lets Xvfb pick a free display (-displayfd), so several runs can
# share the machine, waits until the server answers a client, exports
# DISPLAY and sets XVFB_PID. When the server does not answer within
# XVFB_TIMEOUT seconds (default 15) or ends first, it stops what it started,
# prints the log on standard error and returns 1.
#
# The server ends with the shell that started it: stop_xvfb ends it and
# waits for it, and the shell's end ends it anyway (a parent-death signal,
# set by setpriv), even when that shell is killed outright.
#
# -noreset: an X server whose last client has gone resets itself and turns
# away whoever connects meanwhile, so a program starting just after a probe
# (or after another program) would fail now and then with "x11 not
# available"; a desktop always has other clients and never does this.
# GDK_SCALE is unset: the desktop's scale comes from this server, never
# from the caller's session.

XVFB_PID=""

# One server at a time: starting another stops the one before.
start_xvfb() { # SCREEN LOG
  local screen=$1 log=$2 deadline=$((SECONDS + ${XVFB_TIMEOUT:-15})) number=""
  local numberfile="$log.display"
  local guard=() tool
  stop_xvfb
  for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 ||
      { echo "$tool is not installed (scripts/install-deps.sh installs it)" >&2; return 1; }
  done
  if command -v setpriv >/dev/null 2>&1; then guard=(setpriv --pdeathsig TERM); fi
  : >"$numberfile" || return 1
  "${guard[@]}" Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp \
    3>"$numberfile" >"$log" 2>&1 &
  XVFB_PID=$!
  # Xvfb writes its number and a line feed once it takes clients (read
  # fails until the line is whole); then the server must answer one.
  until read -r number <"$numberfile" && [[ $number =~ ^[0-9]+$ ]] &&
    xdpyinfo -display ":$number" >/dev/null 2>&1; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "Xvfb did not start a screen of $screen; its log:" >&2
      cat "$log" >&2
      rm -f "$numberfile"
      stop_xvfb
      return 1
    fi
    sleep 0.1
  done
  rm -f "$numberfile"
  export DISPLAY=":$number"
  unset GDK_SCALE
}

stop_xvfb() {
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
}

#!/usr/bin/env bash
# Runs a Windows program under Wine in the test environment every Windows
# test shares, and passes its exit code on:
#
#   tests/windows/wine.sh WINE_DIR PROGRAM [ARG...]
#   tests/windows/wine.sh WINE_DIR wineserver [-k | -w]   (the prefix's server)
#
# WINE_DIR (made if missing) holds the Wine prefix, made on first use and
# kept, and a scratch HOME, so Wine never touches the user's ~/.wine or
# their desktop menus. The prefix reports Windows 10; Wine's own messages
# are off, Mono and Gecko are never installed, and no debugger or crash
# dialog answers a crash: the program ends at once with the exception's
# code (5 for an access violation, 0xC0000005) instead of waiting for a
# click nobody makes. (Wine's own debugger, winedbg, prints a register
# dump but then ends the program with exit code 0 or 5 at random.)
# Several tests may start at once: the first one makes the prefix, the
# others wait for it. A prefix made with older settings gets the new ones.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 WINE_DIR PROGRAM [ARG...]" >&2
  exit 2
fi
mkdir -p "$1"
WINE_DIR=$(cd "$1" && pwd)
shift

export WINEPREFIX=$WINE_DIR/prefix
export WINEARCH=win64
export HOME=$WINE_DIR/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"

# The server of the prefix, made or not.
if [ "$1" = wineserver ]; then
  shift
  exec wineserver "$@"
fi

# The prefix's settings; a change here is applied to prefixes made before.
SETTINGS=2
READY=$WINEPREFIX/.quenpath-ready
# Wine's processes never get the lock's descriptor: 9>&-.
quiet_wine() {
  wine "$@" </dev/null >/dev/null 2>&1 9>&-
}
exec 9>"$WINE_DIR/.lock"
flock 9
if [ "$(cat "$READY" 2>/dev/null)" != "$SETTINGS" ]; then
  if [ ! -f "$READY" ]; then
    rm -rf "$WINEPREFIX"  # half made
    quiet_wine wineboot --init
  fi
  quiet_wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /t REG_SZ /d "" /f
  quiet_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  # The Windows the program is made for, not Wine's default Windows 7.
  quiet_wine winecfg /v win10
  # (The server writes the registry to disk when it ends, even by -k.)
  echo "$SETTINGS" >"$READY"
fi
# A server that outlives each program by a minute: every start then costs
# tens of milliseconds instead of the seconds a fresh server takes to bring
# up Wine's own services (the unit tests: 17 s with a server per program,
# 3 s with one kept up). Those services are started with no test's output
# open (CTest waits until every holder of its pipe has ended), by a program
# that does nothing.
if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
  quiet_wine cmd /c exit 0 || true
fi
flock -u 9
exec 9>&- wine "$@"

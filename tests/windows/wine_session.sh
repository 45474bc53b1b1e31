#!/usr/bin/env bash
# Runs COMMAND... (the Windows build's ctest, say) in a Wine session of its
# own: a new Wine prefix in TMPDIR, made once for the whole run (a prefix's
# first start takes seconds, later ones a fraction of one), kept warm by
# its wineserver; an Xvfb on a free display number for the windows; and
# WINEDEBUG=-all, which keeps Wine's own lines off standard error. The
# programs run through tests/windows/wine_run.sh, which needs the session.
# A Windows program of the session keeps the desktop for the whole run.
# At the end, however COMMAND ended, the prefix's wineserver and every Wine
# process of the prefix are ended (wineserver -k, which ends only this
# prefix's), Xvfb is stopped by its PID, and the session's folder removed.
# Ends with COMMAND's status.
# Usage: tests/windows/wine_session.sh COMMAND...
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: wine_session.sh COMMAND..." >&2
  exit 2
fi
for program in wine wineserver wineboot Xvfb; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "wine_session: $program is not installed (Debian: wine, wine64, xvfb)" >&2
    exit 1
  fi
done

session="$(mktemp -d "${TMPDIR:-/tmp}/plenara-wine-XXXXXX")"
xvfb_pid=""
keeper_pid=""

finish() {
  local status=$?
  trap - EXIT INT TERM
  exec 9>&-
  if [ -d "$session/prefix" ]; then
    WINEPREFIX="$session/prefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$session/prefix" wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "$keeper_pid" ]; then
    wait "$keeper_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$session"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb writes its display number to descriptor 3 once it takes connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session/display" 2>"$session/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$session/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$session/xvfb.log" >&2; echo "wine_session: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$session/display" ] || { echo "wine_session: Xvfb gave no display number" >&2; exit 1; }

export DISPLAY=":$(tr -d '\n' <"$session/display")"
# Wine keeps its server's socket in a folder of TMPDIR that outlives the
# server: the session's own, which goes with it, as do the run's files.
mkdir "$session/tmp"
export TMPDIR="$session/tmp"
export WINEPREFIX="$session/prefix"
export WINEDEBUG=-all
# No offer to install Mono or Gecko while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
export PLENARA_WINE_SESSION="$session"

# The server stays until it is ended, so that every program of the run
# starts on a warm prefix.
mkdir -p "$WINEPREFIX"
wineserver -p
if ! wineboot --init >"$session/wineboot.log" 2>&1; then
  cat "$session/wineboot.log" >&2
  echo "wine_session: the Wine prefix could not be made" >&2
  exit 1
fi

# A Windows program that waits, reading its input, for the whole run: Wine
# ends the desktop's process (explorer) a moment after the last program of
# the prefix has ended, and a program that starts meanwhile finds no
# desktop to make its window on. Its input is closed at the end.
mkfifo "$session/keeper"
wine cmd.exe <"$session/keeper" >/dev/null 2>&1 &
keeper_pid=$!
exec 9>"$session/keeper"

status=0
"$@" || status=$?
exit "$status"

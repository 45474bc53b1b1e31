#!/bin/sh
# Runs a program of the Windows build under Wine, in the session that
# tests/windows/wine_session.sh made for the run (its prefix, its display):
# the tests' emulator, as CMake calls it.
# Usage: tests/windows/wine_run.sh PROGRAM.exe [ARGUMENT...]
if [ -z "${PLENARA_WINE_SESSION:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  echo "wine_run: no Wine session; run the Windows tests with scripts/windows --test," \
       "or as tests/windows/wine_session.sh ctest --preset windows" >&2
  exit 1
fi
WINEDEBUG=-all
export WINEDEBUG
exec wine "$@"

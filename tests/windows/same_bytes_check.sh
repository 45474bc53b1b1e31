#!/bin/sh
# Builds the Windows zip a second time, from the same sources into a new
# folder of TMPDIR (another path, its own build tools), and checks that it
# holds the same bytes as ZIP; prints both checksums. The folder goes after.
# Usage: same_bytes_check.sh SOURCE_FOLDER ZIP
set -eu
source_folder="$1"
zip="$2"
build="$(mktemp -d "${TMPDIR:-/tmp}/plenara-second-build-XXXXXX")"
trap 'rm -rf "$build"' EXIT
cmake -S "$source_folder" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENARA_BUILD_TESTS=OFF \
      -DCMAKE_TOOLCHAIN_FILE="$source_folder/cmake/mingw-w64-x86_64.cmake" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target plenara_windows_zip >"$build/build.log" 2>&1 || { tail -30 "$build/build.log" >&2; exit 1; }
second="$build/$(basename "$zip")"
sha256sum "$zip" "$second"
if ! cmp "$zip" "$second"; then
  echo "same_bytes_check: the second build made other bytes" >&2
  exit 1
fi

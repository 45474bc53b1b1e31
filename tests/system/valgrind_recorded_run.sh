#!/usr/bin/env bash
# memcheck over a scripted run of the real program through the recording
# library: every solid, grey faces, flat shading, hundreds of frames, ESC.
# Any invalid access or leak fails the run.
set -euo pipefail
program="$1"
module="$2"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/libs"
cp "$program" "$folder/plenara"
cp "$module" "$folder/libs/tinygl.library"

script="frames=300 geometry=off compiled=unlogged"
for cycle in 20 40 60 80 100 120 140 160 180 200; do
  script+=" key=$cycle:$((49 + cycle / 20 % 5))"
done
script+=" key=110:32 key=130:13 key=150:32 key=170:97 reshape=50:0x0 reshape=60:320x200 key=300:27"

TINYGL_RECORDING_SCRIPT="$script" TINYGL_RECORDING_LOG="$folder/calls.log" \
  valgrind --quiet --error-exitcode=1 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect,possible \
  --show-leak-kinds=definite,indirect,possible "$folder/plenara" >"$folder/out" 2>"$folder/err" || {
  cat "$folder/err"
  exit 1
}
if [ -s "$folder/err" ]; then
  cat "$folder/err"
  exit 1
fi
[ "$(tail -n 1 "$folder/calls.log")" = unloaded ]
echo "memcheck: no errors and no leaks over $(grep -c '^glutSwapBuffers' "$folder/calls.log") frames"

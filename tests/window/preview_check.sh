#!/usr/bin/env bash
# The preview a user without a display gets: seven pictures, each a PNG,
# their paths printed, and the demo ended cleanly.
set -euo pipefail
preview="$1"
program="$2"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

output="$(env -u DISPLAY "$preview" "$program" "$folder")"
for name in 1-tetrahedron 2-cube 3-octahedron 4-dodecahedron 5-icosahedron 6-grey-faces 7-flat-shading; do
  file="$folder/$name.png"
  grep -qF "saved $file" <<<"$output" || { echo "path of $file not printed"; exit 1; }
  [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "$file is no PNG"; exit 1; }
done
grep -qF "Plenara - Shows morphing platonic polyhedra" <<<"$output"
echo "preview: seven pictures saved"

#!/usr/bin/env bash
# cpack -G DEB: the package's control fields and contents, then the package
# unpacked into a temporary root (nothing of the machine is touched) and the
# program run from there.
set -euo pipefail
build="$1" preview="$2" recording="$3"
source "$(dirname "$0")/installed_layout.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/plenara_*.deb)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = plenara ]
[ "$(field Section)" = games ]
[ -n "$(field Version)" ]
grep -q "platonic solids" <<<"$(field Description)"
depends="$(field Depends)"
for library in libc6 libglut3.12 libx11-6 libglx0 libstdc++6; do
  grep -q "$library" <<<"$depends" || { echo "Depends lacks $library: $depends"; exit 1; }
done

contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/plenara ./usr/lib/plenara/tinygl.library ./usr/share/man/man6/plenara.6 \
            ./usr/share/doc/plenara/copyright; do
  grep -q " $file\$" <<<"$contents" || { echo "package lacks $file"; exit 1; }
done
if grep -qE 'tests|gtest|recording' <<<"$contents"; then
  echo "package holds test files"; exit 1
fi

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/root/DEBIAN"
grep -q "License: MIT" "$work/root/usr/share/doc/plenara/copyright"
check_installed_files "$work/root/usr"
check_installed_program "$work/root/usr" "$preview" "$recording"
echo "package: $(basename "$deb"), depends on $depends"

#!/usr/bin/env bash
# scripts/package: a package lintian finds nothing wrong with, its fields
# and contents, then the package unpacked into a temporary root (nothing of
# the machine is touched) and the program run from there.
set -euo pipefail
preview="$1" recording="$2"
here="$(dirname "$0")"
source "$here/installed_layout.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$here/../../scripts/package" "$work/package" >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
deb="$(tail -n 1 "$work/package.log")"
[ -f "$deb" ] || { echo "scripts/package printed no package: $deb"; exit 1; }
[ -f "$(dirname "$deb")/plenara-dbgsym_$(dpkg-deb -f "$deb" Version)_$(dpkg-deb -f "$deb" Architecture).deb" ] \
  || { echo "no -dbgsym package beside it"; exit 1; }

# lintian leaves a temporary file of its own behind; it goes with the work folder.
mkdir -p "$work/tmp"
TMPDIR="$work/tmp" lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || { cat "$work/lintian"; exit 1; }
if grep -E '^[EW]: ' "$work/lintian"; then exit 1; fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = plenara ]
[ "$(field Section)" = graphics ]
[ "$(field Version)" = "$(expected_version)-1" ] || { echo "version $(field Version)"; exit 1; }
grep -q '^Plenara Developers <[^@ ]*@plenara\.org>$' <<<"$(field Maintainer)"
depends="$(field Depends)"
for library in libc6 libx11-6 libxrandr2 libopengl0 libstdc++6 libwayland-client0 libwayland-egl1 libdecor-0-0 \
               libxkbcommon0 libegl1; do
  grep -q "$library" <<<"$depends" || { echo "Depends lacks $library: $depends"; exit 1; }
done

contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/plenara ./usr/lib/plenara/tinygl.library ./usr/share/man/man1/plenara.1.gz \
            ./usr/share/doc/plenara/copyright ./usr/share/doc/plenara/changelog.Debian.gz; do
  grep -q " $file\$" <<<"$contents" || { echo "package lacks $file"; exit 1; }
done
if grep -qE 'tests|gtest|recording|preview' <<<"$contents"; then
  echo "package holds test files"; exit 1
fi

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$work/control/$script" ] || { echo "the package has a $script"; exit 1; }
done
for binary in usr/bin/plenara usr/lib/plenara/tinygl.library; do
  [ -z "$(readelf -S "$work/root/$binary" | grep -F .debug_info || true)" ] || { echo "$binary is not stripped"; exit 1; }
done
grep -q "License: MIT" "$work/root/usr/share/doc/plenara/copyright"
check_installed_files "$work/root/usr"
check_installed_program "$work/root/usr" "$preview" "$recording" "$work"
echo "package: $(basename "$deb"), lintian clean, depends on $depends"

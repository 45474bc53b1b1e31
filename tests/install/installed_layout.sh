# Checks shared by the install and package tests. Sourced, not run.

# The files of an installation under $1, the prefix.
check_installed_files() {
  local prefix="$1"
  local file
  for file in bin/plenara lib/plenara/tinygl.library share/applications/plenara.desktop \
              share/icons/hicolor/128x128/apps/plenara.png share/doc/plenara/copyright; do
    [ -f "$prefix/$file" ] || { echo "missing: $prefix/$file"; return 1; }
  done
  desktop-file-validate "$prefix/share/applications/plenara.desktop"
  local entry
  entry="$(cat "$prefix/share/applications/plenara.desktop")"
  grep -qx 'StartupWMClass=Plenara' <<<"$entry" || { echo "the desktop entry names no window class"; return 1; }
  [ "$(head -c 8 "$prefix/share/icons/hicolor/128x128/apps/plenara.png" | od -An -tx1 | tr -d ' \n')" \
    = "89504e470d0a1a0a" ] || { echo "the icon is no PNG"; return 1; }
  # The manual page, plain or gzipped, formats without a warning.
  local page warnings
  page="$(ls "$prefix"/share/man/man1/plenara.1* 2>/dev/null | head -n 1)"
  [ -n "$page" ] || { echo "missing: the manual page"; return 1; }
  warnings="$(zcat -f "$page" | LC_ALL=C groff -man -Tutf8 -ww -z 2>&1)"
  [ -z "$warnings" ] || { echo "manual page: $warnings"; return 1; }
}

# The installed program under $1, run: its version, through the recording
# library placed in libs/ beside it, without a display through its own
# library (which it finds: status 1, not 20), and in a virtual display with
# the preview ($2, the preview program; $3 the recording module; $4 a
# scratch folder of the caller's).
check_installed_program() {
  local bin="$1/bin"
  local preview="$2"
  local recording="$3"
  local scratch="$4"
  local output status

  output="$("$bin/plenara" --version)"
  [ "$output" = "plenara $(expected_version)" ] || { echo "version: $output"; return 1; }

  mkdir -p "$bin/libs"
  cp "$recording" "$bin/libs/tinygl.library"
  output="$(TINYGL_RECORDING_SCRIPT="frames=5 geometry=off key=5:27" "$bin/plenara")" \
    || { echo "recorded run failed"; return 1; }
  grep -qF "Plenara - Shows morphing platonic polyhedra" <<<"$output"
  rm -rf "$bin/libs"

  status=0
  env -u DISPLAY "$bin/plenara" >/dev/null 2>"$scratch/err" || status=$?
  [ "$status" -eq 1 ] || { echo "without a display: status $status, wanted 1: $(cat "$scratch/err")"; return 1; }
  grep -qF "no display: DISPLAY is not set" "$scratch/err"

  mkdir -p "$scratch/pictures"
  "$preview" "$bin/plenara" "$scratch/pictures" >/dev/null || { echo "real run failed"; return 1; }
}

# The upstream part of the newest version in debian/changelog.
expected_version() {
  local top
  top="$(head -n 1 "$(dirname "${BASH_SOURCE[0]}")/../../debian/changelog")"
  top="${top#*(}"
  top="${top%%)*}"
  echo "${top%-*}"
}

# Checks shared by the install and package tests. Sourced, not run.

# The files of an installation under $1, the prefix.
check_installed_files() {
  local prefix="$1"
  local file
  for file in bin/plenara lib/plenara/tinygl.library share/applications/plenara.desktop \
              share/icons/hicolor/128x128/apps/plenara.png share/man/man6/plenara.6 \
              share/doc/plenara/copyright; do
    [ -f "$prefix/$file" ] || { echo "missing: $prefix/$file"; return 1; }
  done
  desktop-file-validate "$prefix/share/applications/plenara.desktop"
  [ "$(head -c 8 "$prefix/share/icons/hicolor/128x128/apps/plenara.png" | od -An -tx1 | tr -d ' \n')" \
    = "89504e470d0a1a0a" ] || { echo "the icon is no PNG"; return 1; }
  # The manual page formats without a warning.
  local warnings
  warnings="$(LC_ALL=C groff -man -Tutf8 -ww -z "$prefix/share/man/man6/plenara.6" 2>&1)"
  [ -z "$warnings" ] || { echo "manual page: $warnings"; return 1; }
}

# The installed program under $1, run: through the recording library placed
# in libs/ beside it, without a display through its own library, and in a
# virtual display with the preview ($2, the preview program).
check_installed_program() {
  local bin="$1/bin"
  local preview="$2"
  local recording="$3"
  local output

  mkdir -p "$bin/libs"
  cp "$recording" "$bin/libs/tinygl.library"
  output="$(TINYGL_RECORDING_SCRIPT="cycles=5 geometry=off key=5:27" "$bin/plenara")" \
    || { echo "recorded run failed"; return 1; }
  grep -qF "Plenara - Shows morphing platonic polyhedra" <<<"$output"
  rm -rf "$bin/libs"

  local status=0
  env -u DISPLAY "$bin/plenara" >/dev/null 2>"$bin/../err" || status=$?
  [ "$status" -eq 1 ] || { echo "without a display: status $status, wanted 1"; return 1; }
  grep -qF "no X display" "$bin/../err"
  rm -f "$bin/../err"

  "$preview" "$bin/plenara" "$(mktemp -d)" >/dev/null || { echo "real run failed"; return 1; }
}

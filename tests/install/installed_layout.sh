# Checks shared by the install and package tests. Sourced, not run.

# The files of an installation under $1, the prefix.
check_installed_files() {
  local prefix="$1"
  local id=org.plenara.Plenara
  local desktop="$prefix/share/applications/$id.desktop"
  local file
  for file in bin/plenara lib/plenara/tinygl.library "share/applications/$id.desktop" \
              "share/metainfo/$id.metainfo.xml" share/icons/hicolor/128x128/apps/plenara.png \
              share/doc/plenara/copyright; do
    [ -f "$prefix/$file" ] || { echo "missing: $prefix/$file"; return 1; }
  done
  desktop-file-validate "$desktop"
  local entry
  entry="$(cat "$desktop")"
  grep -qx 'StartupWMClass=Plenara' <<<"$entry" || { echo "the desktop entry names no window class"; return 1; }
  # The metadata is valid, and names the desktop entry by the same id.
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null \
    || { appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"; return 1; }
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" \
    || { echo "the metadata names another desktop entry"; return 1; }
  # The README's part for users, plain or gzipped, without the developers' part.
  local readme
  readme="$(ls "$prefix"/share/doc/plenara/README.md* 2>/dev/null | head -n 1)"
  [ -n "$readme" ] || { echo "missing: the README in share/doc/plenara"; return 1; }
  zcat -f "$readme" | grep -qx '## Keys' || { echo "the packaged README has no keys"; return 1; }
  if zcat -f "$readme" | grep -qx '## How it is put together'; then
    echo "the packaged README holds the developers' part"; return 1
  fi
  check_installed_icons "$prefix" || return 1
  # The manual page, plain or gzipped, formats without a warning.
  local page warnings
  page="$(ls "$prefix"/share/man/man1/plenara.1* 2>/dev/null | head -n 1)"
  [ -n "$page" ] || { echo "missing: the manual page"; return 1; }
  warnings="$(zcat -f "$page" | LC_ALL=C groff -man -Tutf8 -ww -z 2>&1)"
  [ -z "$warnings" ] || { echo "manual page: $warnings"; return 1; }
}

# The icons under $1, the prefix: a PNG with an alpha channel at each size
# of the hicolor theme the program ships, as wide and as high as its folder
# says.
check_installed_icons() {
  local prefix="$1" size icon header
  for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/plenara.png"
    [ -f "$icon" ] || { echo "missing: $icon"; return 1; }
    # The signature, then IHDR: width, height, bit depth 8, colour type 6 (RGBA).
    header="$(head -c 26 "$icon" | od -An -tx1 | tr -d ' \n')"
    [ "${header:0:16}" = "89504e470d0a1a0a" ] || { echo "$icon is no PNG"; return 1; }
    [ "${header:32:16}" = "$(printf '%08x%08x' "$size" "$size")" ] || { echo "$icon is not $size x $size"; return 1; }
    [ "${header:48:4}" = "0806" ] || { echo "$icon has no alpha channel (bit depth and colour type ${header:48:4})"; return 1; }
  done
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

  # With neither a Wayland compositor nor an X display, the one line names
  # what each window system looked for, Wayland's first.
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR "$bin/plenara" >/dev/null 2>"$scratch/err" \
    || status=$?
  [ "$status" -eq 1 ] || { echo "without a display: status $status, wanted 1: $(cat "$scratch/err")"; return 1; }
  grep -qF "no display: wayland: WAYLAND_DISPLAY and XDG_RUNTIME_DIR are not set; x11: DISPLAY is not set" "$scratch/err" \
    || { echo "without a display: $(cat "$scratch/err")"; return 1; }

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

#!/usr/bin/env bash
# cmake --install into a temporary prefix; the installed program finds its
# library from its own location.
set -euo pipefail
build="$1" preview="$2" recording="$3"
source "$(dirname "$0")/installed_layout.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
check_installed_files "$prefix"
check_installed_program "$prefix" "$preview" "$recording" "$work"
echo "install: a prefix holds a working installation"

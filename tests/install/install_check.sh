#!/usr/bin/env bash
# cmake --install into a temporary prefix; the installed program finds its
# library from its own location.
set -euo pipefail
build="$1" preview="$2" recording="$3"
source "$(dirname "$0")/installed_layout.sh"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
check_installed_files "$prefix"
check_installed_program "$prefix" "$preview" "$recording"
echo "install: $prefix holds a working installation"

# Shared by the scripts: installs what the build needs and builds it.
# Sourced, not run.

set -euo pipefail

PLENARA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="$PLENARA_ROOT/build"

# Debian packages the build, the program and its tests need.
PLENARA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  freeglut3-dev libgl-dev libgl1-mesa-dri libx11-dev libxtst-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils valgrind
  dpkg-dev desktop-file-utils
)

say() { printf 'plenara: %s\n' "$*"; }

missing_packages() {
  local package
  for package in "$@"; do
    if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
      printf '%s\n' "$package"
    fi
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    say "need root to run: $*; install sudo or run this script as root"
    return 1
  fi
}

# Installs the packages given that are not installed yet, and says which.
ensure_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  say "installing Debian packages: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
  say "installed: ${missing[*]}"
}

# Configures and builds the release build in build/.
build_release() {
  say "building in $BUILD_DIR"
  cmake --preset release -S "$PLENARA_ROOT" >/dev/null
  cmake --build --preset release
}

# Shared by the scripts: installs the Debian packages they need and builds.
# Sourced, not run.

set -euo pipefail

PLENARA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="$PLENARA_ROOT/build"
# CMake finds the presets in the folder it is started from.
cd "$PLENARA_ROOT"

# Debian packages, by what they are for.
# Building the program, its GL library and the preview:
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config freeglut3-dev libgl-dev libegl-dev libgles-dev libx11-dev
                libxrandr-dev libxtst-dev libpng-dev libwebp-dev libwayland-dev wayland-protocols libdecor-0-dev
                libxkbcommon-dev)
# Running the demo: Mesa's OpenGL drivers, xdpyinfo to see whether there
# is a display, and libdecor's plugin for the title bar on a compositor
# that draws none:
RUN_PACKAGES=(libgl1-mesa-dri x11-utils libdecor-0-plugin-1-cairo)
# The tests: GoogleTest, Python for the table generators, virtual X and
# Wayland sessions (sway with its tools grim, wtype and swaymsg, weston),
# valgrind, the checks of the desktop entry, and CommonMark's renderer for
# the README's:
TEST_PACKAGES=(libgtest-dev python3 xvfb xauth weston xwayland sway grim wtype valgrind desktop-file-utils cmark)
# Making and checking the Debian package:
PACKAGE_PACKAGES=(debhelper dpkg-dev lintian appstream)
# The benchmarks:
BENCH_PACKAGES=(libbenchmark-dev linux-perf)
# The web page, and its tests in a headless browser:
WEB_PACKAGES=(emscripten brotli)
WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium)
# The Windows build, cross-compiled with MinGW-w64 (its tests with
# GoogleTest's sources, its zip with Python), beside the building packages,
# which build its tools for this machine; and its tests under Wine on a
# virtual X display:
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 googletest python3)
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb)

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
  # Another apt (an unattended upgrade, say) may hold the lock: wait for it.
  local wait=(-o DPkg::Lock::Timeout=600)
  if pgrep -x 'apt|apt-get|aptitude|dpkg|unattended-upgr' >/dev/null 2>&1; then
    say "another apt or dpkg is running; waiting for it to finish (up to 10 minutes)"
  fi
  if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -qq; then
    say "apt-get update failed; trying to install from the package lists there are"
  fi
  if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq \
      --no-install-recommends "${missing[@]}" >/dev/null; then
    say "could not install: ${missing[*]} (see apt-get's words above)"
    return 1
  fi
  say "installed: ${missing[*]}"
}

# Whether a folder may be written by someone else: by its group or by
# others without being sticky, or owned by another user than root and us.
written_by_others() {
  [ -n "$(find "$1" -maxdepth 0 \( -perm /022 ! -perm -1000 \) -o \( ! -user 0 ! -user "$(id -u)" \))" ]
}

# The program loads its GL library only from where nobody but root and the
# user could have put it (see the README), so the project's folders and what
# the builds make are kept writable by their owner alone; a folder above the
# project that others may write to is named, since the program would refuse
# what is built below it.
secure_project_folders() {
  umask 022
  local folder
  if [ -n "$(find "$PLENARA_ROOT" -maxdepth 0 -perm /022)" ]; then
    say "making $PLENARA_ROOT writable by you alone: the program takes its library only from such folders"
    chmod go-w "$PLENARA_ROOT"
  fi
  for folder in "$PLENARA_ROOT"/build*; do
    [ -d "$folder" ] || continue
    if [ -n "$(find "$folder" -perm /022 ! -type l -print -quit)" ]; then
      say "making what $folder holds writable by you alone"
      find "$folder" -perm /022 ! -type l -exec chmod go-w {} +
    fi
  done
  folder="$(dirname "$PLENARA_ROOT")"
  while [ "$folder" != / ]; do
    if written_by_others "$folder"; then
      say "warning: $folder may be written by others, so the program will refuse the GL library built below it; make it yours or root's and run: chmod go-w $folder"
    fi
    folder="$(dirname "$folder")"
  done
}

# emcc runs its JavaScript parts with Debian's nodejs, which does not look
# in Debian's folder of Node modules (where acorn is) unless told.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# Configures the web build in build-web/ and builds the page: the folder
# build-web/site/, which any static web server can publish.
build_web() {
  secure_project_folders
  say "building the web page in $PLENARA_ROOT/build-web"
  cmake --preset web >/dev/null
  cmake --build --preset web
}

# Configures the Windows build in build-windows/ and builds it: plenara.exe,
# its library, the tests and the zip for Windows users.
build_windows() {
  secure_project_folders
  say "building for Windows in $PLENARA_ROOT/build-windows"
  cmake --preset windows >/dev/null
  cmake --build --preset windows
}

# Configures the release build in build/ and builds the targets given, or
# everything. The target plenara_demo is the program with the GL library
# backend the build chose (PLENARA_BACKEND).
build_release() {
  secure_project_folders
  say "building in $BUILD_DIR"
  cmake --preset release -S "$PLENARA_ROOT" >/dev/null
  if [ "$#" -eq 0 ]; then
    cmake --build --preset release
  else
    cmake --build --preset release --target "$@"
  fi
}

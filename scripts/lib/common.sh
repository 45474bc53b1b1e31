# Shared by the scripts: installs the Debian packages they need and builds.
# Sourced, not run.

set -euo pipefail

PLENARA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="$PLENARA_ROOT/build"
# CMake finds the presets in the folder it is started from.
cd "$PLENARA_ROOT"

# Debian packages, by what they are for.
# Building the program, its GL library and the preview:
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libgl-dev libegl-dev libgles-dev libx11-dev
                libxrandr-dev libxtst-dev libpng-dev libwebp-dev libwayland-dev wayland-protocols libdecor-0-dev
                libxkbcommon-dev)
# Running the demo: Mesa's OpenGL drivers, xdpyinfo to see whether there
# is a display, and libdecor's plugin for the title bar on a compositor
# that draws none:
RUN_PACKAGES=(libgl1-mesa-dri x11-utils libdecor-0-plugin-1-cairo)
# The tests: GoogleTest, Python for the table generators, virtual X and
# Wayland sessions (sway with its tools grim, wtype and swaymsg, weston),
# valgrind, the checks of the desktop entry, and a CommonMark renderer for
# the README's:
TEST_PACKAGES=(libgtest-dev python3 xvfb xauth weston xwayland sway grim wtype valgrind desktop-file-utils cmark)
# Making and checking the Debian package:
PACKAGE_PACKAGES=(debhelper dpkg-dev lintian appstream)
# The benchmarks:
BENCH_PACKAGES=(libbenchmark-dev linux-perf)
# The web page, and its tests in a headless browser:
WEB_PACKAGES=(emscripten brotli)
WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium)
# The web tests' packages from npm are those of tests/web/package.json, at
# the versions and with the checksums its lock file records (axe-core, whose
# checks of the page they run); they go into build-web/npm/.
WEB_TEST_NPM_FOLDER="$PLENARA_ROOT/build-web/npm"
# The Windows build, cross-compiled with MinGW-w64 (its tests with
# GoogleTest's sources, its zip with Python), beside the building packages,
# which build its tools and the tests that look at its windows for this
# machine (with GoogleTest); and its tests under Wine on virtual X
# displays, typed into with xdotool, with openbox as the window manager:
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 googletest libgtest-dev python3)
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xdotool openbox)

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

# Why the demo has no display to open its window on, in words, or nothing
# where it has one: a Wayland compositor's socket where the library looks
# for one (WAYLAND_DISPLAY, or wayland-0, in XDG_RUNTIME_DIR unless it is a
# path), or an X display that answers.
no_display_reason() {
  local socket="${WAYLAND_DISPLAY:-wayland-0}" wayland
  case "$socket" in
    /*) ;;
    *) socket="${XDG_RUNTIME_DIR:+$XDG_RUNTIME_DIR/$socket}" ;;
  esac
  if [ -z "$socket" ]; then
    wayland="XDG_RUNTIME_DIR is not set, where a Wayland compositor would be"
  elif [ -S "$socket" ]; then
    return 0
  else
    wayland="no Wayland compositor at $socket"
  fi
  if [ -z "${DISPLAY:-}" ]; then
    printf '%s, and DISPLAY is not set\n' "$wayland"
  elif ! xdpyinfo >/dev/null 2>&1; then
    printf '%s, and the X display %s does not answer\n' "$wayland" "$DISPLAY"
  fi
}

# Installs the web tests' npm packages, as tests/web/package-lock.json pins
# them, unless that lock is installed already; npm ci checks each package
# against the checksum the lock records, and runs none of their scripts.
ensure_web_test_npm_packages() {
  local lock="$PLENARA_ROOT/tests/web/package-lock.json"
  if cmp -s "$lock" "$WEB_TEST_NPM_FOLDER/package-lock.json" && [ -d "$WEB_TEST_NPM_FOLDER/node_modules" ]; then
    return 0
  fi
  if ! command -v npm >/dev/null 2>&1; then
    ensure_packages npm
  fi
  say "installing the web tests' npm packages (tests/web/package.json) into $WEB_TEST_NPM_FOLDER"
  rm -rf "$WEB_TEST_NPM_FOLDER"
  mkdir -p "$WEB_TEST_NPM_FOLDER"
  cp "$PLENARA_ROOT/tests/web/package.json" "$lock" "$WEB_TEST_NPM_FOLDER/"
  if ! (cd "$WEB_TEST_NPM_FOLDER" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null); then
    say "npm could not install the web tests' packages (see npm's words above)"
    rm -f "$WEB_TEST_NPM_FOLDER/package-lock.json"
    return 1
  fi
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

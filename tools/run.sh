#!/usr/bin/env bash
# Builds the workstation and starts it against the local sensor stand-in.
#
# A built tree where nothing changed since the last successful build (the stamp) starts at once.
# Otherwise: the package list is checked when it changed since the stamp, CMake configures only
# a new build folder (the build re-runs it when a CMakeLists.txt changed), and a build that fails
# after those checks were skipped gets them once more.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
build=build/release
stamp=$build/.run-stamp

# Optimised with debug information, so that addr2line resolves a crash report's frames.
configured() {
  [ -f "$build/build.ninja" ] && grep -q '^CMAKE_BUILD_TYPE:STRING=RelWithDebInfo$' "$build/CMakeCache.txt"
}

prepare() {
  install_missing_packages
  configured ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWITH_TESTS=OFF -DWITH_BENCHMARKS=OFF
}

# Whether a file or folder of the tree (build folders and git's own aside) is newer than the stamp.
tree_changed() {
  [ -n "$(find . \( -path ./build -o -path ./.git \) -prune -o -newer "$stamp" -print -quit 2>/dev/null)" ]
}

if [ ! -f "$stamp" ] || ! configured || [ ! -x "$build/bin/Lumerin" ] || tree_changed; then
  prepared=0
  if [ ! -f "$stamp" ] || [ tools/deps.sh -nt "$stamp" ] || ! configured; then
    prepare
    prepared=1
  fi
  # Stamped as of the build's start, so an edit made while it runs counts next time.
  : >"$stamp.new"
  if ! cmake --build "$build"; then
    [ "$prepared" = 1 ] && exit 1
    echo "The build failed: checking the packages and the build folder, then building again." >&2
    prepare
    cmake --build "$build"
  fi
  mv "$stamp.new" "$stamp"
fi

if [ ! -x "$build/bin/Lumerin" ]; then
  echo "The console does not run yet: the libraries, the sensor stand-in, recordinfo and Halvick are built in $build/bin."
  exit 0
fi
# The console prints its usage itself, display or not.
for argument in "$@"; do
  case "${argument,,}" in
    -h | -\? | -help | --help) exec "$build/bin/Lumerin" "$@" ;;
  esac
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): start it under a virtual one, e.g." >&2
  echo "  xvfb-run -a bash tools/run.sh $*" >&2
  exit 1
fi
exec "$build/bin/Lumerin" "$@"

#!/usr/bin/env bash
# Builds the workstation and starts it against the local sensor stand-in.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_missing_packages
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF -DWITH_BENCHMARKS=OFF
cmake --build build/release -j "$(nproc)"
if [ ! -x build/release/bin/Lumerin ]; then
  echo "The console does not run yet: the libraries, the sensor stand-in, recordinfo and Halvick are built in build/release/bin."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): start it under a virtual one, e.g." >&2
  echo "  xvfb-run -a bash tools/run.sh $*" >&2
  exit 1
fi
exec build/release/bin/Lumerin "$@"

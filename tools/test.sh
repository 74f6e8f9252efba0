#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs the whole test suite, then runs every fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_missing_packages
ensure_test_locales

jobs=$(nproc)
build=${BUILD_DIR:-build/ci}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWITH_SANITIZERS=ON -DWITH_BENCHMARKS=ON
cmake --build "$build" -j "$jobs"

# Any sanitizer report aborts the test that raised it, so it fails the run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

# Benchmarks are measured in an optimised build; here each runs once briefly to show it works.
for bench in "$build"/bin/bench_*; do
  [ -x "$bench" ] || continue
  "$bench" --benchmark_min_time=0.01 > "$build/$(basename "$bench").txt"
  echo "$(basename "$bench"): ran $(grep -c '^[A-Za-z]' "$build/$(basename "$bench").txt") lines of results"
done

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  bash tools/fuzz.sh "${FUZZ_SECONDS:-60}"
fi

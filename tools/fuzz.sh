#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (or takes them from FUZZ_BUILD) and runs each for the given
# seconds, side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# Longest input per target (libFuzzer's -max_len); targets not named get 4096 bytes. A sensor's
# message may be 65535 bytes long (sweeps and FFTs of every stream kind come close): the targets
# fed messages take a whole one after their own leading bytes (the decoders four, the replies
# two). The classifier set's archive and description file and saved views are larger than 4096
# bytes too.
declare -A max_len=([fuzz_classifier_set]=16384 [fuzz_session_receive]=65536 [fuzz_decoders]=65539
  [fuzz_replies]=65537 [fuzz_graphs_saved_view]=16384)
root=$(pwd)
# FUZZ_BUILD names a configured build with WITH_FUZZERS=ON to take the targets from (CI uses its
# sanitizer build, whose libraries then carry the coverage instrumentation); without it the
# targets get a build of their own.
if [ -n "${FUZZ_BUILD:-}" ]; then
  build=$(realpath "$FUZZ_BUILD")
else
  build=$root/build/fuzz
  # -O1 with line tables: fast enough to fuzz, about half the compile time of -O2 -g; the libraries'
  # files compiled in batches as in the other CI builds.
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DUNITY_LIBRARIES=ON -DWITH_FUZZERS=ON -DWITH_TESTS=OFF -DWITH_BENCHMARKS=OFF
fi
# Only the fuzz targets and what they link: the rest is built and tested by the main build.
# FUZZ_TARGETS names some of them to build and run only those.
fuzz_targets=${FUZZ_TARGETS:-$(for f in fuzz/*.cpp; do basename "$f" .cpp; done)}
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target $fuzz_targets
echo "stage fuzz build took $SECONDS s"

targets=$(for name in $fuzz_targets; do [ ! -x "$build/bin/$name" ] || echo "$build/bin/$name"; done | sort)
if [ -z "$targets" ]; then
  echo "no fuzz targets"
  exit 0
fi
# Any sanitizer report ends the target (the builds compile every check as fatal; these options
# make the runtime halt too), and a report in a log fails the target even when it exited 0.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
sanitizer_report='runtime error:|(ERROR|WARNING): [A-Za-z]+Sanitizer|SUMMARY: [A-Za-z]+Sanitizer'
pids=()
for target in $targets; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  # Crash files land in the build folder, never in the sources.
  (cd "$build" && "$target" -max_total_time="$seconds" -max_len="${max_len[$name]:-4096}" -print_final_stats=1 \
      "$corpus" $seeds > "$build/$name.log" 2>&1) &
  pids+=($!)
done
status=0
i=0
for target in $targets; do
  name=$(basename "$target")
  if wait "${pids[$i]}" && ! grep -qE "$sanitizer_report" "$build/$name.log"; then
    units=$(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$build/$name.log" | grep -o '[0-9]*$' || true)
    echo "$name: no finding in ${seconds}s (${units:-?} inputs, $(( ${units:-0} / seconds )) inputs/s)"
  else
    echo "$name: FAILED"
    grep -m1 -A40 -E "$sanitizer_report" "$build/$name.log" || tail -n 60 "$build/$name.log"
    status=1
  fi
  i=$((i + 1))
done
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# checks that every file a change can have broken compiles on its own, runs the whole test suite,
# runs the threaded test programs under ThreadSanitizer, then runs every fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_missing_packages
ensure_test_locales

# "stage X took N s" lines show where the run's time goes: wall seconds and the CPU seconds
# (user+sys) of the commands the stage ran. The budget is 40 minutes on two cores.
run_start=$SECONDS
stage_start=$SECONDS
stage_cpu=0
times_file=$(mktemp)
# Sets cpu to the CPU seconds of this shell's finished children. `times` must run in this shell
# (not in $(...)): the second line of its output holds the children's user and sys times.
read_cpu() {
  times > "$times_file"
  cpu=$(awk 'NR == 2 { split($0, t, /[ms ]+/); printf "%d", t[1] * 60 + t[2] + t[3] * 60 + t[4] }' "$times_file")
}
stage_done() {
  read_cpu
  echo "stage $1 took $((SECONDS - stage_start)) s (CPU $((cpu - stage_cpu)) s)"
  stage_start=$SECONDS
  stage_cpu=$cpu
}
tsan_build_pid=""
# A failed run stops the background build with its whole session.
trap '[ -z "$tsan_build_pid" ] || kill -TERM -- "-$tsan_build_pid" 2>/dev/null; read_cpu; rm -f "$times_file"; echo "whole run took $((SECONDS - run_start)) s (CPU $cpu s) on $(nproc) cores"' EXIT

jobs=$(nproc)
build=${BUILD_DIR:-build/ci}
# The sanitizer builds use line tables only (reports still name file and line), compile the files
# of each test area and each library together in batches and precompile Qt's headers per Qt
# library: all three cut the compile time, which is most of the run. Neither build is optimised:
# -O0 halves the compile time of -O1, and the tests wait on sockets and timers more than they
# compute (the ThreadSanitizer programs run about as long at -O0 as at -O1, while their build
# takes half the time).
# Both sanitizer builds use clang, which compiles this code base about twice as fast as g++ at
# -O0; CI_CC=gcc CI_CXX=g++ build them with g++ instead.
export CC=${CI_CC:-clang} CXX=${CI_CXX:-clang++}
# Each test program runs as one CTest test with its cases shuffled (TEST_WHOLE_PROGRAMS): a case that
# leaves a process-wide object behind fails a later one on any machine, and each program starts once.
ci_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG"
  -DUNITY_TEST_AREAS=ON -DUNITY_LIBRARIES=ON -DPRECOMPILE_QT_HEADERS=ON -DLINE_TABLES_IN_TESTS=OFF
  -DTEST_WHOLE_PROGRAMS=ON)
# The fuzz targets are built here too: a build of their own would compile the libraries a third
# time. Their libraries then carry libFuzzer's coverage instrumentation (clang only).
fuzz_in_build=OFF
if [ "${SKIP_FUZZ:-0}" != 1 ] && [[ "$CXX" == *clang* ]]; then
  fuzz_in_build=ON
fi
# One time limit for every CTest test, a whole program included, and for each ThreadSanitizer
# program. It is written into each test (CTest's --timeout does not shorten a limit a test has)
# and given to --timeout for any test that has none.
test_timeout=600
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWITH_SANITIZERS=ON -DWITH_BENCHMARKS=ON \
  -DWITH_FUZZERS=$fuzz_in_build -DTEST_TIMEOUT=$test_timeout "${ci_flags[@]}"
cmake --build "$build" -j "$jobs"
stage_done "sanitizer build"

# The batches and precompiled headers above hide a file's missing include; a plain build breaks on
# it. A file compiled alone for syntax only (tools/include-check.sh) finds it. Every file costs 35
# to 45 minutes of two cores, so CI checks the files changed since the commit whose whole tree
# passed (tools/include-check.base) and every file that includes a changed header;
# FULL_INCLUDE_CHECK=1 checks every file, SKIP_INCLUDE_CHECK=1 none. The headers Qt's tools wrote
# for the build above are reused.
if [ "${SKIP_INCLUDE_CHECK:-0}" != 1 ]; then
  include_base=""
  [ "${FULL_INCLUDE_CHECK:-0}" = 1 ] || include_base=$(sed -n 's/^commit: //p' tools/include-check.base)
  CHECK_CHANGED_SINCE=$include_base JOBS=$jobs GENERATED_FROM="$build" bash tools/include-check.sh build/includes
  stage_done "include check"
fi

# ThreadSanitizer: the test programs whose tests start threads, built once more in a folder of
# their own and run once, a few at a time; any report fails the run. A new test program that
# starts the stand-in's, a session's or a library's threads is added by naming it here.
tsan_programs="session_tests standin_tests wire_tests kestor-events_tests kestor-dutycycle_tests kestor-sweeps_tests kestor-snapshot_tests kestor-session_tests kestor-playback_tests kestor-caches_tests console-statemachine_tests kestor-fifo_tests snmp-agent_tests snmp-traps_tests shell-live_tests graphs-window_tests graphs-spectrum_tests shell-recording_tests graphs-pvt_tests graphs-fft_tests graphs-channelcharts_tests views-finder_tests shell-snapshot_tests graphs-timecharts_tests views-airtraffic_tests views-devices_tests views-map_tests views-survey_tests views-channels_tests views-pane_tests kestor-recording_tests console-session_tests user-files_tests"
# Programs that paint real windows, or start the console that does: Qt's raster engine hands
# images to its own pool threads through Qt's uninstrumented locks, so accesses made inside Qt's
# libraries are not checked there (ours still are).
tsan_painting_programs="shell-live_tests graphs-window_tests graphs-spectrum_tests shell-recording_tests graphs-pvt_tests graphs-fft_tests graphs-channelcharts_tests views-finder_tests shell-snapshot_tests graphs-timecharts_tests views-airtraffic_tests views-map_tests views-devices_tests views-survey_tests views-channels_tests views-pane_tests"
tsan_build=build/tsan
tsan_build_log=$(realpath -m "$tsan_build")-build.log
if [ "${SKIP_TSAN:-0}" != 1 ]; then
  cmake -S . -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWITH_TSAN=ON -DWITH_BENCHMARKS=OFF "${ci_flags[@]}"
  # Built while the tests run, in a session of its own: the scheduler shares the cores between
  # the two sessions, and the tests, which wait on sockets and timers for much of their time,
  # leave the build what they do not use: both together take about three quarters of their time
  # one after the other. The benchmarks run after the build, on a quiet machine.
  setsid -w cmake --build "$tsan_build" -j "$jobs" --target $tsan_programs > "$tsan_build_log" 2>&1 &
  tsan_build_pid=$!
fi

# Tests, benchmarks and fuzz runs see a home, configuration, data, cache and temporary folder of
# their own, new for every run: nothing of the developer's own state (a settings file, the
# console's registry values, a net-snmp folder) reaches a result, and nothing is written there.
test_home=$(realpath -m "$build")/test-home
rm -rf "$test_home"
mkdir -p "$test_home"/{config,data,cache,tmp}
export HOME=$test_home XDG_CONFIG_HOME=$test_home/config XDG_DATA_HOME=$test_home/data
export XDG_CACHE_HOME=$test_home/cache TMPDIR=$test_home/tmp
# Every tool and locale a test needs was installed above: a missing one fails its test here,
# where a run by hand reports it skipped.
export LUMERIN_TESTS_REQUIRE_TOOLS=1
# A test that needs what this machine's kernel does not offer (a private mount in a user
# namespace, say) is skipped even here, with its reason: each such skip is written to this file
# and listed after the tests.
export LUMERIN_TESTS_KERNEL_SKIPS=$(realpath -m "$build")/kernel-skips.txt
rm -f "$LUMERIN_TESTS_KERNEL_SKIPS"
report_kernel_skips() {
  if [ -s "$LUMERIN_TESTS_KERNEL_SKIPS" ]; then
    echo "skipped, this machine's kernel lacks what they need:"
    sort -u "$LUMERIN_TESTS_KERNEL_SKIPS" | sed 's/^/  /'
  fi
}

# Any sanitizer report aborts the test that raised it, so it fails the run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(realpath tools/lsan.supp)}
# The program folder's settings file is shared by every test program of a build: a test that
# reaches it (a settings store made before its paths were set) fails the run here, whatever the
# values it read made of its own result.
shared_settings_of() { echo "$1/bin/LocalSettings"; }
fail_on_shared_settings() {
  if [ -e "$(shared_settings_of "$1")" ]; then
    echo "FAILED: a test used the settings folder every test program of the build shares: $(shared_settings_of "$1")"
    exit 1
  fi
}
rm -rf "$(shared_settings_of "$build")" "$(shared_settings_of "$tsan_build")"
ctest_log="$build/ctest.log"
echo "each test may run $test_timeout s"
if ! ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout "$test_timeout" 2>&1 | tee "$ctest_log"; then
  # LeakSanitizer's own tracer can crash at a program's exit after all its cases passed ("Tracer
  # caught signal 11"), an intermittent fault of the sanitizer runtime, not a leak: such programs
  # run once more. Each failed program is judged apart (a skipped one is no failure); any other
  # failure fails the run.
  if crashed=$(python3 tools/lsan-tracer-crash.py "$ctest_log"); then
    echo "LeakSanitizer's tracer crashed at the exit of: $crashed; running them once more"
    ctest --test-dir "$build" --output-on-failure --timeout "$test_timeout" -R "^($(tr ' ' '|' <<< "$crashed"))\$"
  else
    exit 1
  fi
fi
report_kernel_skips
fail_on_shared_settings "$build"
stage_done "tests"

if [ "${SKIP_TSAN:-0}" != 1 ]; then
  # The rest of the build, after what it did beside the tests.
  if ! wait "$tsan_build_pid"; then
    tail -n 60 "$tsan_build_log"
    exit 1
  fi
  tsan_build_pid=""
  stage_done "ThreadSanitizer build (the rest)"
fi

# Benchmarks are measured in an optimised build; here each runs once briefly to show it works.
for bench in "$build"/bin/bench_*; do
  [ -x "$bench" ] || continue
  "$bench" --benchmark_min_time=0.01 > "$build/$(basename "$bench").txt"
  echo "$(basename "$bench"): ran $(grep -c '^[A-Za-z]' "$build/$(basename "$bench").txt") lines of results"
done
stage_done "benchmarks"

if [ "${SKIP_TSAN:-0}" != 1 ]; then
  # At most three programs a core run at once: all thirty side by side on two cores starved the
  # sensor stand-in the live tests talk to, and its streams fell behind what those tests wait for.
  # Each program's exit status goes to a file beside its log.
  tsan_limit=$((3 * jobs))
  # A program that hangs is stopped after this many seconds (killed 30 s later if it ignores
  # that) and fails the run.
  tsan_timeout=$test_timeout
  rm -f "$LUMERIN_TESTS_KERNEL_SKIPS"
  for program in $tsan_programs; do
    options=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
    if [[ " $tsan_painting_programs " == *" $program "* ]]; then
      options+=":ignore_noninstrumented_modules=1"
    fi
    while [ "$(jobs -rp | wc -l)" -ge "$tsan_limit" ]; do
      wait -n || true
    done
    (
      program_status=0
      TSAN_OPTIONS=$options timeout --kill-after=30 "$tsan_timeout" "$tsan_build/bin/$program" \
        > "$tsan_build/$program.log" 2>&1 || program_status=$?
      echo "$program_status" > "$tsan_build/$program.status"
    ) &
  done
  wait
  tsan_status=0
  for program in $tsan_programs; do
    program_status=$(cat "$tsan_build/$program.status" 2>/dev/null || echo missing)
    if [ "$program_status" = 0 ]; then
      echo "$program under ThreadSanitizer: passed"
    elif [ "$program_status" = 77 ]; then
      # Exit 77: every case passed or was skipped (the log names the skipped and why).
      echo "$program under ThreadSanitizer: passed, some cases skipped"
    elif [ "$program_status" = 124 ] || [ "$program_status" = 137 ]; then
      echo "$program under ThreadSanitizer: FAILED, did not end within $tsan_timeout s; the end of its log:"
      tail -n 40 "$tsan_build/$program.log"
      tsan_status=1
    else
      echo "$program under ThreadSanitizer: FAILED ($program_status)"
      grep -A40 -m1 'WARNING: ThreadSanitizer\|FAILED' "$tsan_build/$program.log" || tail -n 40 "$tsan_build/$program.log"
      tsan_status=1
    fi
  done
  report_kernel_skips
  stage_done "ThreadSanitizer run"
  [ "$tsan_status" = 0 ] || exit 1
  fail_on_shared_settings "$tsan_build"
fi

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  if [ "$fuzz_in_build" = ON ]; then
    FUZZ_BUILD=$build bash tools/fuzz.sh "${FUZZ_SECONDS:-60}"
  else
    bash tools/fuzz.sh "${FUZZ_SECONDS:-60}"
  fi
  stage_done "fuzzing (build and runs)"
fi

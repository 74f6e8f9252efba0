#!/usr/bin/env bash
# The console under a virtual X display, as a user meets it: the set-up dialog at first start,
# Return connects to the local stand-in, a screenshot of the live trace, a second console on the
# same installation told that the local sensor is in use, SIGTERM ends it. Then a command-line
# address against a stand-in started here, which then goes away, one that kicks the console off,
# a malformed address, and a display that goes away under a live console.
# Arguments: console, language library, stand-in, classifier set, band definitions, folder for
# the screenshot, folder of the predefined views.
set -uo pipefail

source "$(dirname "$0")/../common/require_tools.sh"
source "$(dirname "$0")/../common/console_folders.sh"
source "$(dirname "$0")/../common/x_display.sh"
require_tools Xvfb xdotool import xwininfo xdpyinfo xmllint python3

LUMERIN=$1 LANGUAGE=$2 BREVIND=$3 CLASSIFIERS=$4 DEFINITIONS=$5 OUT=$6 PREDEFINED=$7
unset QT_QPA_PLATFORM
# The X platform's D-Bus client keeps a buffer past exit, and a console whose display went away
# ends without tearing its widgets (and their fonts) down; not ours to answer for.
# The X keyboard library copies atom names out of X replies with strndup and a length that can
# run to the reply's last byte; the sanitizer's strndup check reads one past it. Not ours either.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_strndup=0"
# Everything the run writes stays in its build folder: home, configuration, data, cache, runtime
# and temporary folders of its own, as every test program has.
mkdir -p "$OUT"
work=$(mktemp -d "$(realpath "$OUT")/run.XXXXXX")
printf 'leak:libdbus-1.so\nleak:libfontconfig.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp"
console_pid="" standin_pid="" main_xvfb_pid=""
failures=0
cleanup() {
  if [ "$failures" != 0 ] && [ -s "$work/main-xvfb.txt" ]; then
    echo "--- the main display's Xvfb log:"
    cat "$work/main-xvfb.txt"
  fi
  [ -n "$console_pid" ] && kill -KILL "$console_pid" 2>/dev/null
  [ -n "$main_xvfb_pid" ] && kill -TERM "$main_xvfb_pid" 2>/dev/null && wait "$main_xvfb_pid" 2>/dev/null
  [ -n "$standin_pid" ] && kill -TERM "$standin_pid" 2>/dev/null && wait "$standin_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
console_own_folders "$work"

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
now_ms() { date +%s%3N; }
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# An installation of its own: the console, its language, the stand-in, the classifiers, the
# predefined views, a sensor port.
install_console() {
  local folder=$work/$1
  mkdir -p "$folder/config" "$folder/classifiers" "$folder/rfDefinitions" "$folder/Predefined"
  cp "$LUMERIN" "$LANGUAGE" "$BREVIND" "$folder/"
  cp "$CLASSIFIERS" "$folder/classifiers/"
  cp "$DEFINITIONS" "$folder/rfDefinitions/"
  cp "$PREDEFINED"/*.dsv.* "$folder/Predefined/"
  printf 'sensorPort = %s\n' "$2" >"$folder/config/sarn.conf"
  echo "$folder"
}
# The trace log is UTF-16; a third argument names another log of the folder.
trace_has() {
  python3 - "$1/logs/${3:-QVConsole.txt}" "$2" <<'PY'
import sys
try:
    text = open(sys.argv[1], "rb").read().decode("utf-16-le", "replace")
except OSError:
    sys.exit(1)
sys.exit(0 if sys.argv[2] in text else 1)
PY
}
# A display of our own, answering before the console starts (tests/common/x_display.sh).
start_x_display "$work" main || exit 1
main_xvfb_pid=$X_PID
export DISPLAY=$X_DISPLAY
window_count() { xdotool search --onlyvisible --pid "$console_pid" 2>/dev/null | wc -l; }
has_windows() { [ "$(window_count)" -ge "$1" ]; }
has_window() { xdotool search --onlyvisible --pid "$console_pid" --name "$1" >/dev/null 2>&1; }
has_window_of() { xdotool search --onlyvisible --pid "$1" --name "$2" >/dev/null 2>&1; }
is_live() { trace_has "$1" "==> *"; }
# SIGTERM closes the main window; the program ends with 0 and leaves no stand-in.
terminate() {
  local folder=$1 start
  start=$(now_ms)
  kill -TERM "$console_pid"
  local code=""
  if wait_until 20 bash -c "! kill -0 $console_pid 2>/dev/null"; then
    wait "$console_pid"
    code=$?
  fi
  echo "time to exit: $(($(now_ms) - start)) ms"
  [ "$code" = 0 ] || fail "exit code after SIGTERM: ${code:-still running}"
  console_pid=""
  wait_until 10 bash -c "! pgrep -f '$folder/[b]revind' >/dev/null" || fail "a stand-in outlived the console"
  xmllint --noout "$folder/LocalSettings/LocalSettings.xml" || fail "LocalSettings.xml is not valid"
}

# A second console on the same installation while the first is live: Return on its set-up
# dialog, and the local sensor is in use, said so; Escape twice (the error, then the set-up
# dialog) and SIGTERM end it. The first console's trace log keeps its lines; the second writes
# its own.
second_console() {
  local folder=$1 second before
  before=$(python3 -c 'import sys; print(len(open(sys.argv[1], "rb").read()))' "$folder/logs/QVConsole.txt")
  "$folder/Lumerin" &
  second=$!
  # On a loaded machine the dialog may show before it has the keyboard focus, and a Return
  # then goes nowhere: pressed again while the dialog is still there.
  local attempt
  for attempt in 1 2 3 4; do
    wait_until 60 has_window_of "$second" "Sensor Set-up" || break
    sleep 0.5
    xdotool key Return
    wait_until 15 trace_has "$folder" "Start failed: sensor error 7." QVConsole2.txt && break
  done
  if wait_until 10 trace_has "$folder" "Start failed: sensor error 7." QVConsole2.txt &&
    wait_until 10 has_window_of "$second" "Sensor Error"; then
    sleep 0.5
    xdotool key Escape
    wait_until 10 has_window_of "$second" "Sensor Set-up" ||
      fail "Cancel on the in-use error did not open the set-up dialog"
    sleep 0.5
    xdotool key Escape
  else
    fail "the second console did not say the local sensor is in use"
  fi
  kill -TERM "$second"
  wait_until 20 bash -c "! kill -0 $second 2>/dev/null" || { kill -KILL "$second"; fail "the second console did not end"; }
  wait "$second" 2>/dev/null
  python3 - "$folder/logs/QVConsole.txt" "$before" <<'PY' || fail "the second console cut the first console's trace log"
import sys
data = open(sys.argv[1], "rb").read()
text = data.decode("utf-16-le", "replace")
sys.exit(0 if len(data) >= int(sys.argv[2]) and "Log started" in text and "==> *" in text else 1)
PY
}

# 1. First start: the set-up dialog on the local sensor; Return connects.
folder=$(install_console first "$(free_port)")
start=$(now_ms)
"$folder/Lumerin" &
console_pid=$!
if wait_until 30 has_windows 2; then
  sleep 0.5
  xdotool key Return
  if wait_until 30 is_live "$folder"; then
    echo "time to live: $(($(now_ms) - start)) ms"
    sleep 1
    import -window root "$OUT/shell-run-live.png" || fail "no screenshot"
    second_console "$folder"
  else
    fail "the local sensor did not go live"
  fi
else
  fail "the set-up dialog did not appear"
fi
terminate "$folder"
# The first live session installed the predefined Wi-Fi view as the first view's default.
cmp -s "$PREDEFINED/Overview.1.dsv.wifi" "$folder/LocalSettings/SavedSpectrumViews/WIFI/Overview.xml" ||
  fail "the predefined Wi-Fi view was not installed"
python3 - "$folder/LocalSettings/LocalSettings.xml" <<'PY' || fail "the predefined view is not the first view's default"
import sys, xml.etree.ElementTree as tree
views = [e.text for e in tree.parse(sys.argv[1]).iter("DefaultSpectrumView")]
sys.exit(0 if "Overview" in views else 1)
PY

# 2. A command-line address against a stand-in started here: live without a dialog.
port=$(free_port)
folder=$(install_console address "$port")
"$BREVIND" --listen 127.0.0.2 --port "$port" >"$work/standin.txt" 2>&1 &
standin_pid=$!
wait_until 10 python3 -c "import socket; socket.create_connection(('127.0.0.2', $port), 1).close()" ||
  fail "the stand-in did not listen"
start=$(now_ms)
"$folder/Lumerin" -d 127.0.0.2 &
console_pid=$!
if wait_until 30 is_live "$folder"; then
  echo "time to live (-d 127.0.0.2): $(($(now_ms) - start)) ms"
  [ "$(window_count)" -eq 1 ] || fail "a dialog opened with a command-line address"
else
  fail "-d 127.0.0.2 did not go live"
fi
# The stand-in going away: the error dialog, Cancel, the set-up dialog; SIGTERM still ends it.
kill -TERM "$standin_pid" && wait "$standin_pid"
standin_pid=""
if wait_until 20 has_window "(Sensor|Session) Error"; then
  # The session-lost text, not the start failure's.
  trace_has "$folder" "Session error 0x10010000: sensor error 36." || fail "the lost sensor was not told as a lost session"
  xdotool key Escape
  wait_until 10 has_window "Sensor Set-up" || fail "Cancel on the error dialog did not open the set-up dialog"
else
  fail "no error dialog after the stand-in went away"
fi
terminate "$folder"

# 3. The stand-in kicking the console off: sensor error 36, Cancel, the set-up dialog.
port=$(free_port)
folder=$(install_console kicked "$port")
"$BREVIND" --listen 127.0.0.3 --port "$port" --kick-after 3000 >"$work/standin-kick.txt" 2>&1 &
standin_pid=$!
wait_until 10 python3 -c "import socket; socket.create_connection(('127.0.0.3', $port), 1).close()" ||
  fail "the kicking stand-in did not listen"
"$folder/Lumerin" -d 127.0.0.3 &
console_pid=$!
if wait_until 30 has_window "(Sensor|Session) Error"; then
  wait_until 30 trace_has "$folder" "Session error 0x70010000: sensor error 36." ||
    fail "the kick did not give sensor error 36: $(python3 -c 'import sys; print(open(sys.argv[1], "rb").read().decode("utf-16-le", "replace"))' "$folder/logs/QVConsole.txt" | tail -25)"
  xdotool key Escape
  wait_until 10 has_window "Sensor Set-up" || fail "Cancel after the kick did not open the set-up dialog"
else
  fail "no error dialog after the stand-in kicked the console"
fi
terminate "$folder"
kill -TERM "$standin_pid" && wait "$standin_pid"
standin_pid=""

# 4. A malformed address: the usage box, then exit code 1.
folder=$(install_console bad "$(free_port)")
"$folder/Lumerin" -d 10.0.0.300 &
console_pid=$!
wait_until 30 has_windows 1 || fail "no usage box for -d 10.0.0.300"
# As with the set-up dialog, the box may show before it has the keyboard focus on a loaded
# machine: Return is pressed again while the console is still there.
for attempt in 1 2 3 4; do
  has_windows 1 || break
  sleep 0.5
  xdotool key Return
  wait_until 5 bash -c "! kill -0 $console_pid 2>/dev/null" && break
done
# The box gone, an ASan console on a loaded machine can take seconds more to end.
if wait_until 20 bash -c "! kill -0 $console_pid 2>/dev/null"; then
  wait "$console_pid"
  code=$?
  [ "$code" = 1 ] || fail "-d 10.0.0.300 ended with $code"
else
  fail "-d 10.0.0.300 did not end after Return"
fi
console_pid=""

# 5. The display going away under a live console: the console shuts down as its own close does
# (settings saved, trace log ended) and the stand-in ends with it.
folder=$(install_console lost "$(free_port)")
lost_display=""
if start_x_display "$work" lost; then
  xvfb_pid=$X_PID lost_display=$X_DISPLAY
  DISPLAY=$lost_display "$folder/Lumerin" &
  console_pid=$!
  if wait_until 30 bash -c "[ \$(DISPLAY=$lost_display xdotool search --onlyvisible --pid $console_pid 2>/dev/null | wc -l) -ge 2 ]"; then
    sleep 0.5
    DISPLAY=$lost_display xdotool key Return
    wait_until 30 is_live "$folder" || fail "the console on the second display did not go live"
  else
    fail "the set-up dialog did not appear on the second display"
  fi
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  code=""
  if wait_until 20 bash -c "! kill -0 $console_pid 2>/dev/null"; then
    wait "$console_pid"
    code=$?
  fi
  [ "$code" = 1 ] || fail "exit code after the display went away: ${code:-still running}"
  console_pid=""
  trace_has "$folder" "The display connection broke: shutting down." || fail "no ordinary shut-down after the display went away"
  trace_has "$folder" "Log ended at time:" || fail "the trace log was not ended after the display went away"
  wait_until 10 bash -c "! pgrep -f '$folder/[b]revind' >/dev/null" || fail "a stand-in outlived the lost display"
  xmllint --noout "$folder/LocalSettings/LocalSettings.xml" || fail "LocalSettings.xml is not valid after the display went away"
else
  fail "no second display"
fi

[ "$failures" = 0 ] && echo "all console runs passed"
exit $((failures > 0))

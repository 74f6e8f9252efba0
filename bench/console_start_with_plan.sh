#!/usr/bin/env bash
# Start-up of the real console under a virtual X display with a large custom channel plan in its
# LocalSettings.xml (140,000 channel ids by default, every one twice), against a stand-in
# started here with a command-line address: the time from the program's start to its main
# window and to live, the trace log's size, and the same without the plan as the baseline.
# The plan's size is the file's as written before the start (the console may rewrite it), and the
# run fails unless the trace log says the console read every id of the plan.
# Target: the main window within 5 s with the plan. SIGTERM ends each run.
# Arguments: console, language library, stand-in, classifier set, band definitions, folder of
# the predefined views, and optionally the number of ids.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tests/common/console_folders.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/common/x_display.sh"

LUMERIN=$1 LANGUAGE=$2 BREVIND=$3 CLASSIFIERS=$4 DEFINITIONS=$5 PREDEFINED=$6 IDS=${7:-140000}
unset QT_QPA_PLATFORM
work=$(mktemp -d "${TMPDIR:-/tmp}/console-start.XXXXXX")
xvfb_pid="" standin_pid="" console_pid=""
cleanup() {
  [ -n "$console_pid" ] && kill -KILL "$console_pid" 2>/dev/null
  [ -n "$standin_pid" ] && kill -TERM "$standin_pid" 2>/dev/null && wait "$standin_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
console_own_folders "$work"

now_ms() { date +%s%3N; }
WAIT_UNTIL_POLL=0.02  # start-up is timed to the poll
start_x_display "$work" main || exit 1
xvfb_pid=$X_PID
export DISPLAY=$X_DISPLAY
has_window() { [ "$(xdotool search --onlyvisible --pid "$console_pid" 2>/dev/null | wc -l)" -ge 1 ]; }
is_live() {
  python3 - "$1/logs/QVConsole.txt" <<'PY'
import sys
try:
    text = open(sys.argv[1], "rb").read().decode("utf-16-le", "replace")
except OSError:
    sys.exit(1)
sys.exit(0 if "==> *" in text else 1)
PY
}

# The number of ids the trace log says the console read from the custom plan, -1 for no such line.
plan_ids_read() {
  python3 - "$1/logs/QVConsole.txt" <<'PY'
import re, sys
try:
    text = open(sys.argv[1], "rb").read().decode("utf-16-le", "replace")
except OSError:
    text = ""
found = re.search(r"Reading channels for custom plan, (\d+) channel IDs", text)
print(found.group(1) if found else -1)
PY
}

# One start on a new installation: prints "<ms to main window> <ms to live> <trace log bytes>
# <settings file bytes before the start> <plan ids the trace log says were read>".
start_once() {
  local name=$1 ids=$2 port folder start window live settings_bytes
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  folder=$work/$name
  mkdir -p "$folder/config" "$folder/classifiers" "$folder/rfDefinitions" "$folder/Predefined" "$folder/LocalSettings"
  cp "$LUMERIN" "$LANGUAGE" "$BREVIND" "$folder/"
  cp "$CLASSIFIERS" "$folder/classifiers/"
  cp "$DEFINITIONS" "$folder/rfDefinitions/"
  cp "$PREDEFINED"/*.dsv.* "$folder/Predefined/"
  printf 'sensorPort = %s\n' "$port" >"$folder/config/sarn.conf"
  if [ "$ids" -gt 0 ]; then
    python3 - "$ids" "$folder/LocalSettings/LocalSettings.xml" <<'PY'
import sys
count, path = int(sys.argv[1]), sys.argv[2]
half = count // 2
ids = ["%08x-0000-0000-0000-0000000000%02x" % (i % half, (i % half) & 0xFF) for i in range(count)]
with open(path, "w") as out:
    out.write('<?xml version="1.0" encoding="UTF-8" standalone="no" ?>\n<LocalSettings><ChannelSettings><WIFI>'
              '<CustomChannelPlans><Plan><PlanID>5ca1ab1e-0000-4000-8000-000000000001</PlanID><ChannelIDs>')
    out.write("".join("<ID>%s</ID>" % i for i in ids))
    out.write("</ChannelIDs></Plan></CustomChannelPlans></WIFI></ChannelSettings></LocalSettings>\n")
PY
  fi
  settings_bytes=$(stat -c %s "$folder/LocalSettings/LocalSettings.xml" 2>/dev/null || echo 0)
  "$BREVIND" --listen 127.0.0.2 --port "$port" >"$work/$name-standin.txt" 2>&1 &
  standin_pid=$!
  wait_until 10 python3 -c "import socket; socket.create_connection(('127.0.0.2', $port), 1).close()" ||
    { echo "the stand-in did not listen" >&2; return 1; }
  start=$(now_ms)
  "$folder/Lumerin" -d 127.0.0.2 >"$work/$name-console.txt" 2>&1 &
  console_pid=$!
  window=-1 live=-1
  wait_until 120 has_window && window=$(($(now_ms) - start))
  wait_until 120 is_live "$folder" && live=$(($(now_ms) - start))
  kill -TERM "$console_pid"
  wait_until 20 bash -c "! kill -0 $console_pid 2>/dev/null" || echo "SIGTERM did not end the console" >&2
  wait "$console_pid" 2>/dev/null
  console_pid=""
  kill -TERM "$standin_pid" && wait "$standin_pid" 2>/dev/null
  standin_pid=""
  echo "$window $live $(stat -c %s "$folder/logs/QVConsole.txt" 2>/dev/null || echo 0) $settings_bytes $(plan_ids_read "$folder")"
}

read -r base_window base_live base_log _ _ < <(start_once plain 0)
read -r plan_window plan_live plan_log plan_size plan_read < <(start_once plan "$IDS")
echo "without a plan: main window ${base_window} ms, live ${base_live} ms, trace log ${base_log} B"
echo "plan of $IDS ids (${plan_size} B): main window ${plan_window} ms, live ${plan_live} ms, trace log ${plan_log} B"
if [ "${plan_read:--1}" != "$IDS" ]; then
  echo "FAILED: the trace log does not say the console read the plan's $IDS ids (read: ${plan_read:--1})"
  exit 1
fi
echo "the trace log says the console read the plan's $plan_read ids"
if [ "$plan_window" -ge 0 ] && [ "$base_window" -gt 0 ]; then
  verdict="not met"
  [ "$plan_window" -le 5000 ] && verdict="met"
  awk -v p="$plan_window" -v b="$base_window" -v v="$verdict" 'BEGIN {
    printf "main window with the plan %.3f s / without %.3f s = %.4g x; %.4g of the 5 s start-up (target <= 1): %s\n",
      p / 1000, b / 1000, p / b, p / 5000, v }'
fi

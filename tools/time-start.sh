#!/usr/bin/env bash
# Times what a user waits for, on the Release build that tools/run.sh makes (build/release):
#   1. what tools/run.sh adds on a built, unchanged tree: `bash tools/run.sh --help` beside the
#      bare `Lumerin --help` (neither needs a display);
#   2. the console's start to "Live" on the local sensor with the set-up dialog skipped, beside
#      its start to the main window shown, in an installation of its own on a free port.
# Each figure is the median of N starts (the first argument, 7 by default). Needs python3, and
# xvfb-run with xdotool when there is no display.
#   bash tools/time-start.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=build/release
if [ -z "${TIME_START_DISPLAY:-}" ] && [ -z "${DISPLAY:-}" ]; then
  TIME_START_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
# Builds when needed and leaves the stamp; without a display the usage is printed, not boxed.
env -u DISPLAY -u WAYLAND_DISPLAY bash tools/run.sh --help >/dev/null
for tool in python3 xdotool; do
  command -v "$tool" >/dev/null || { echo "time-start: $tool is not installed" >&2; exit 1; }
done
exec python3 - "$runs" "$build" <<'PY'
import os, shutil, signal, socket, statistics, subprocess, sys, tempfile, time

runs, build = int(sys.argv[1]), sys.argv[2]
bin_dir = os.path.join(build, "bin")

# The usage runs need no display (with one and no terminal they would show a box).
no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}

def timed(command):
    start = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=no_display, check=True)
    return (time.monotonic() - start) * 1000

# 1. run.sh beside the bare program, alternating.
script, bare = [], []
for _ in range(runs):
    script.append(timed(["bash", "tools/run.sh", "--help"]))
    bare.append(timed([os.path.join(bin_dir, "Lumerin"), "--help"]))
added = statistics.median(script) - statistics.median(bare)
print(f"tools/run.sh --help: median {statistics.median(script):.0f} ms; Lumerin --help: median "
      f"{statistics.median(bare):.0f} ms; run.sh adds {added:.0f} ms (target below 500 ms)")

# 2. Start to "Live" in an installation of its own.
work = tempfile.mkdtemp(prefix="time-start-")
folder = os.path.join(work, "install")
for sub in ("config", "classifiers", "rfDefinitions"):
    os.makedirs(os.path.join(folder, sub))
for name in ("Lumerin", "libLumerinENU.so", "brevind"):
    shutil.copy2(os.path.join(bin_dir, name), folder)
shutil.copy2(os.path.join(bin_dir, "classifiers", "classifierSet.zip"), os.path.join(folder, "classifiers"))
shutil.copy2(os.path.join(bin_dir, "rfDefinitions", "Definitions.bbc.all"), os.path.join(folder, "rfDefinitions"))
with socket.socket() as probe:
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
with open(os.path.join(folder, "config", "sarn.conf"), "w") as conf:
    conf.write(f"sensorPort = {port}\n")
env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "config"),
           XDG_DATA_HOME=os.path.join(work, "data"), LUMERIN_INSTALLATION_INI=os.path.join(work, "Lumerin.ini"))
env.pop("QT_QPA_PLATFORM", None)
trace = os.path.join(folder, "logs", "QVConsole.txt")

def trace_text():
    try:
        with open(trace, "rb") as f:
            return f.read().decode("utf-16-le", "replace")
    except OSError:
        return ""

def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.002)
    return False

def start_console():
    if os.path.exists(trace):
        os.remove(trace)
    start = time.monotonic()
    process = subprocess.Popen([os.path.join(folder, "Lumerin")], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    return process, start

def stop_console(process):
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=30)

# The first start answers the set-up dialog; then the settings skip it, as its check does.
process, _ = start_console()
windows = lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                                 capture_output=True, text=True, env=env).stdout.split()
if not wait_for(lambda: len(windows()) >= 2, 60):
    sys.exit("time-start: the set-up dialog did not appear")
time.sleep(0.5)
subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
if not wait_for(lambda: "==> *" in trace_text(), 60):
    sys.exit("time-start: the first start did not go live")
stop_console(process)
settings = os.path.join(folder, "LocalSettings", "LocalSettings.xml")
with open(settings) as f:
    xml = f.read()
with open(settings, "w") as f:
    f.write(xml.replace("<PromptAtStartup>true</PromptAtStartup>", "<PromptAtStartup>false</PromptAtStartup>"))

shown, live = [], []
for _ in range(runs):
    process, start = start_console()
    if not wait_for(lambda: "Main window shown" in trace_text(), 60):
        sys.exit("time-start: no main window")
    shown.append((time.monotonic() - start) * 1000)
    if not wait_for(lambda: "==> *" in trace_text(), 60):
        stop_console(process)
        sys.exit("time-start: the console did not go live without the dialog:\n" + "\n".join(
            line for line in trace_text().splitlines() if "Writing LocalSettings" not in line)[-4000:])
    live.append((time.monotonic() - start) * 1000)
    stop_console(process)
shutil.rmtree(work, ignore_errors=True)
print(f"Lumerin start to its main window: median {statistics.median(shown):.0f} ms; start to \"Live\" on the "
      f"local sensor: median {statistics.median(live):.0f} ms (target below 1500 ms) of {runs} starts")
PY

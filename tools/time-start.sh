#!/usr/bin/env bash
# Times what a user waits for, on the Release build that tools/run.sh makes (build/release):
#   1. what tools/run.sh adds on a built, unchanged tree: `bash tools/run.sh --help` beside the
#      bare `Lumerin --help` (neither needs a display);
#   2. the console's start to "Live" on the local sensor with the set-up dialog and the splash
#      skipped (SkipSplash=1), beside its start to the main window shown, in an installation of
#      its own on a free port; then the same start with the splash, printed apart (the splash
#      alone shows for 4.5 s, so that start is not judged against the target).
# Each figure is the median of N starts (the first argument, 7 by default), and each target's
# line says whether it was met. Needs python3 and xdotool, and Xvfb and xdpyinfo when there is no
# display (one of its own is started then, answering before the first start).
#   bash tools/time-start.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=build/release
if [ -z "${DISPLAY:-}" ]; then
  source tests/common/x_display.sh
  display_folder=$(mktemp -d "${TMPDIR:-/tmp}/time-start-display.XXXXXX")
  trap '[ -z "${X_PID:-}" ] || kill -TERM "$X_PID"; rm -rf "$display_folder"' EXIT
  start_x_display "$display_folder" time-start || exit 1
  export DISPLAY=$X_DISPLAY
fi
# Builds when needed and leaves the stamp; without a display the usage is printed, not boxed.
env -u DISPLAY -u WAYLAND_DISPLAY bash tools/run.sh --help >/dev/null
for tool in python3 xdotool; do
  command -v "$tool" >/dev/null || { echo "time-start: $tool is not installed" >&2; exit 1; }
done
python3 - "$runs" "$build" <<'PY'
import glob, os, shutil, signal, socket, statistics, subprocess, sys, tempfile, time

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
def verdict(met):
    return "met" if met else "not met"

added = statistics.median(script) - statistics.median(bare)
print(f"tools/run.sh --help: median {statistics.median(script):.0f} ms; Lumerin --help: median "
      f"{statistics.median(bare):.0f} ms; run.sh adds {added:.0f} ms (target below 500 ms): {verdict(added < 500)}")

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
temp = os.path.join(work, "tmp")
os.makedirs(temp)
env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "config"),
           XDG_DATA_HOME=os.path.join(work, "data"), LUMERIN_INSTALLATION_INI=os.path.join(work, "Lumerin.ini"),
           TMPDIR=temp)
env.pop("QT_QPA_PLATFORM", None)
trace = os.path.join(folder, "logs", "QVConsole.txt")
registry = os.path.join(work, "config", "Lumerin", "Lumerin.ini")

def set_skip_splash(skip):
    # The console keeps other values in this file too (the window's placement): only this one changes.
    os.makedirs(os.path.dirname(registry), exist_ok=True)
    lines = []
    if os.path.exists(registry):
        with open(registry) as f:
            lines = [line for line in f.read().splitlines() if not line.startswith("SkipSplash=")]
    if "[Lumerin]" not in lines:
        lines.insert(0, "[Lumerin]")
    lines.insert(lines.index("[Lumerin]") + 1, f"SkipSplash={1 if skip else 0}")
    with open(registry, "w") as f:
        f.write("\n".join(lines) + "\n")

def trace_text():
    try:
        with open(trace, "rb") as f:
            return f.read().decode("utf-16-le", "replace")
    except OSError:
        return ""

console_errors = os.path.join(work, "console-stderr.txt")

def text_of(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""

# A crash report of the console: in its data folder, or in the temporary folder when it crashed
# before it had one (its handler then shows the crash box from a second process and waits for it,
# so the console's own process shows no window and does not end).
def crash_reports():
    found = glob.glob(os.path.join(temp, "Lumerin-*.dmp"))
    return found + [path for path in [os.path.join(folder, "logs", "Lumerin.dmp")] if os.path.exists(path)]

# What the console said: the end of its standard error, its crash report's signal and first
# frames, and the end of its trace log.
def console_said():
    said = "standard error:\n" + text_of(console_errors)[-2000:]
    for report in crash_reports():
        said += f"\ncrash report {report}:\n" + "\n".join(text_of(report).split("Memory map:")[0].splitlines()[:60])
    lines = [line for line in trace_text().splitlines() if "Writing LocalSettings" not in line]
    return said + "\ntrace log:\n" + "\n".join(lines)[-3000:]

# Waits for the predicate while the console runs; a console that ended or crashed stops the run
# at once with what it said.
def wait_for(predicate, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return
        if process.poll() is not None:
            sys.exit(f"time-start: the console ended (exit code {process.returncode}) before {what}:\n" + console_said())
        if crash_reports():
            stop_console(process)
            sys.exit(f"time-start: the console crashed before {what}:\n" + console_said())
        time.sleep(0.002)
    stop_console(process)
    sys.exit(f"time-start: {what} did not happen within {seconds} s:\n" + console_said())

def start_console():
    if os.path.exists(trace):
        os.remove(trace)
    start = time.monotonic()
    with open(console_errors, "w") as errors:
        process = subprocess.Popen([os.path.join(folder, "Lumerin")], env=env, stdout=subprocess.DEVNULL,
                                   stderr=errors)
    return process, start

def stop_console(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()

def visible_windows():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                          capture_output=True, text=True, env=env).stdout.split()

# Starts to "Live" with the splash shown or skipped: the times to the main window and to "Live".
def timed_starts(skip_splash):
    global process
    set_skip_splash(skip_splash)
    shown, live = [], []
    for _ in range(runs):
        process, start = start_console()
        wait_for(lambda: "Main window shown" in trace_text(), 60, "the main window")
        shown.append((time.monotonic() - start) * 1000)
        wait_for(lambda: "==> *" in trace_text(), 60, "going live without the dialog")
        live.append((time.monotonic() - start) * 1000)
        stop_console(process)
    return shown, live

# The first start answers the set-up dialog; then the settings skip it, as its check does. The
# dialog is the console's second window once its main window is shown.
set_skip_splash(True)
process, _ = start_console()
wait_for(lambda: "Main window shown" in trace_text() and len(visible_windows()) >= 2, 60, "the set-up dialog")
time.sleep(0.5)
subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
wait_for(lambda: "==> *" in trace_text(), 60, "the first start going live")
stop_console(process)
settings = os.path.join(folder, "LocalSettings", "LocalSettings.xml")
with open(settings) as f:
    xml = f.read()
with open(settings, "w") as f:
    f.write(xml.replace("<PromptAtStartup>true</PromptAtStartup>", "<PromptAtStartup>false</PromptAtStartup>"))

shown, live = timed_starts(skip_splash=True)
splash_shown, splash_live = timed_starts(skip_splash=False)
shutil.rmtree(work, ignore_errors=True)
to_live, to_window = statistics.median(live), statistics.median(shown)
print(f"Lumerin start to \"Live\" on the local sensor without the splash: median {to_live:.0f} ms / start to its "
      f"main window {to_window:.0f} ms = {to_live / to_window:.2f} x (target below 1500 ms): {verdict(to_live < 1500)}; "
      f"of {runs} starts")
print(f"with the splash (not judged): start to its main window median {statistics.median(splash_shown):.0f} ms, "
      f"to \"Live\" {statistics.median(splash_live):.0f} ms of {runs} starts")
PY

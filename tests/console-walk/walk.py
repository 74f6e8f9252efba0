#!/usr/bin/env python3
"""The whole console walked from its menu bar and keys, on every kind of session a user has.

For each sensor model (Wi-Fi, RFID), one after another in folders of their own:
  local            the first start: the set-up dialog, Return, live on the local stand-in; at its
                   end, live again, a recording runs when SIGTERM ends the console
  instant-replay   Recording > Instant Replay in that live session
  play-back        the recording that SIGTERM closed, opened from the command line
  remote           a stand-in listening on a loopback address, `Lumerin -d ADDRESS:PORT`
  local-after-remote  the next start in the remote session's folder, the local sensor chosen
Each cell opens every view the View menu lists (and checks that it lists the views the session
allows), adds each graph kind, opens the settings dialog and closes it with OK, and checks what
the user sees after each step: the session's data in every view and window, in the session's
band; the session and its stored sensor after OK; no message box. The console's runs
end with SIGTERM. A failure names the model, the cell and the step, with a picture of the screen
in pictures/console-walk/ of the build folder. The two models run side by side.
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import time
import traceback

# The walk runs from the source tree: it leaves no compiled files there.
sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from console import Console, Installation, StepFailure  # noqa: E402
import checks  # noqa: E402


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Walk:
    def __init__(self, tools, model, out):
        self.tools = tools
        self.model = model
        self.out = out
        self.pictures = os.path.join(out, "pictures", "console-walk")
        os.makedirs(self.pictures, exist_ok=True)
        self.root = os.path.join(out, "walk-homes", model)
        self.failures = []
        self.cell = ""
        self.step = ""
        self.console = None
        self.started = time.monotonic()

    def say(self, text):
        print("[%s %6.1f s] %s/%s: %s" % (self.model, time.monotonic() - self.started, self.model,
                                          self.cell, text), flush=True)

    def picture(self, name):
        path = os.path.join(self.pictures, "%s-%s-%s.png" % (self.model, self.cell, name))
        try:
            if self.console and self.console.process.poll() is None and self.console.grab(path):
                return path
        except Exception:
            pass
        return None

    def fail(self, error):
        path = self.picture("failed-" + self.step.replace(" ", "-"))
        line = "FAILED %s/%s, step %s: %s" % (self.model, self.cell, self.step, error)
        if path:
            line += " (screen: %s)" % os.path.relpath(path, self.out)
        print(line, flush=True)
        self.failures.append(line)

    def run_step(self, name, action, *arguments):
        """A step of the cell; a failure is recorded and the cell goes on with its next step."""
        self.step = name
        self.say(name)
        try:
            return action(*arguments)
        except StepFailure as error:
            self.fail(error)
        except Exception:  # a fault of the walk itself is a failure too, with its trace
            self.fail(traceback.format_exc())
        return None

    def start(self, installation, arguments=(), environment=None):
        env = dict(environment or {})
        if self.model == "rfid":
            env["BREVIND_MODEL"] = "rfid"
        self.console = Console(installation, self.tools.probe, arguments, env,
                               log=self.say)
        return self.console

    def end(self, installation, recording=None):
        self.step = "SIGTERM"
        try:
            if recording and "Recording" not in checks.status(self.console.state()):
                raise StepFailure("the recording was not running when SIGTERM came")
            elapsed = self.console.terminate(self.tools.exit_seconds)
            self.say("ended %.1f s after SIGTERM" % elapsed)
            checks.no_process_left(installation)
            if recording:
                checks.recording_complete(self.tools, recording)
        except StepFailure as error:
            self.fail(error)
        finally:
            self.console.kill()
            self.console = None

    def cell_steps(self, kind, session, replay_buffer=False, second_filled=False):
        """The steps every cell takes: views, graph windows, the settings dialog. second_filled:
        an earlier cell of this run put graph windows into the second spectrum view."""
        c = self.console
        self.run_step("views", checks.every_view, c, self.model, kind, session, self.say, self.cell,
                      second_filled)
        self.run_step("graph windows", checks.every_graph_kind, c, self.model, kind, self.say)
        self.run_step("settings OK", checks.settings_ok_keeps_session, c, session, replay_buffer)
        self.picture("end")

    def walk(self, chain):
        return self.walk_local() if chain == "local" else self.walk_remote()

    def run_console(self, installation, arguments, steps, recording=None):
        """One run of the console: the steps, then SIGTERM. Returns what the steps returned."""
        result = None
        try:
            self.start(installation, arguments)
            result = steps()
            self.end(installation, recording() if recording else None)
        except StepFailure as error:
            self.fail(error)
            if self.console:
                self.console.kill()
                self.console = None
        return result

    def walk_local(self):
        shutil.rmtree(os.path.join(self.root, "local"), ignore_errors=True)
        local = Installation(os.path.join(self.root, "local"), self.tools, free_port())
        made = []

        def live_then_replay():
            self.cell = "local"
            self.run_step("first start", checks.first_start_local, self.console)
            session = self.run_step("live", checks.wait_live, self.console, self.model, "Local sensor")
            if not session:
                return
            self.cell_steps("live", session, replay_buffer=True)
            # The pre-record buffer, ticked just now, fills before it is replayed.
            time.sleep(checks.REPLAY_FILL_SECONDS)
            self.cell = "instant-replay"
            replay = self.run_step("instant replay", checks.instant_replay, self.console, self.model)
            if replay:
                self.cell_steps("replay", replay, second_filled=True)
            # Live again, a recording runs when SIGTERM comes; the play-back cell plays it.
            self.cell = "local"
            if not self.run_step("live again", checks.back_to_live, self.console):
                return
            recording = self.run_step("record", checks.start_recording, self.console,
                                      os.path.join(local.root, "walk-" + self.model))
            if recording:
                made.append(recording)

        def play_back():
            session = self.run_step("play-back", checks.wait_playback, self.console, self.model)
            if session:
                self.cell_steps("play-back", session)

        self.cell = "local"
        self.run_console(local, [], live_then_replay, recording=lambda: made[0] if made else None)
        self.cell = "play-back"
        if made:
            self.run_console(local, [made[0]], play_back)
        else:
            self.fail("no recording was made to play back")
        return self.failures

    def walk_remote(self):
        shutil.rmtree(os.path.join(self.root, "remote"), ignore_errors=True)
        remote = Installation(os.path.join(self.root, "remote"), self.tools, free_port())
        address = "127.0.0.%d" % (60 + (os.getpid() % 60))
        remote_port = free_port()
        sensor_text = "Remote sensor %s:%d" % (address, remote_port)
        standin = subprocess.Popen(
            [self.tools.brevind, "--listen", address, "--port", str(remote_port)]
            + (["--model", "rfid"] if self.model == "rfid" else []),
            stdout=open(os.path.join(remote.root, "standin.txt"), "wb"), stderr=subprocess.STDOUT)

        def remote_session():
            session = self.run_step("live", checks.wait_live, self.console, self.model, sensor_text)
            if session:
                self.cell_steps("remote", session)

        def local_after_remote():
            self.run_step("choose the local sensor", checks.choose_local_sensor, self.console, stored[1])
            session = self.run_step("live", checks.wait_live, self.console, self.model, "Local sensor")
            if session:
                self.cell_steps("live", session)

        self.cell = "remote"
        try:
            checks.wait_listening(address, remote_port)
            self.run_console(remote, ["-d", "%s:%d" % (address, remote_port)], remote_session)
        except StepFailure as error:
            self.fail(error)
        finally:
            standin.terminate()
            standin.wait()
        # The next start in the same settings folder, with the remote sensor gone; the settings
        # file stores it.
        self.cell = "local-after-remote"
        self.step = "stored sensor"
        try:
            stored = checks.stored_sensor(remote)
            if stored != (checks.REMOTE_SENSOR_MODE, "%s:%d" % (address, remote_port)):
                raise StepFailure("the remote session left the settings file storing %s, not %s:%d"
                                  % (stored, address, remote_port))
        except StepFailure as error:
            self.fail(error)
            return self.failures
        self.run_console(remote, [], local_after_remote)
        return self.failures


def tools_from(arguments):
    for name in ("lumerin", "language", "brevind", "probe", "classifiers", "definitions", "predefined", "out"):
        setattr(arguments, name, os.path.abspath(getattr(arguments, name)))
    for name in ("lumerin", "language", "brevind", "probe", "classifiers", "definitions"):
        path = getattr(arguments, name)
        if not os.path.exists(path):
            print("FAILED: %s is missing: %s" % (name, path))
            sys.exit(1)
    return arguments


def main():
    parser = argparse.ArgumentParser()
    for name in ("lumerin", "language", "brevind", "probe", "classifiers", "definitions", "predefined", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--model", choices=("wifi", "rfid"))
    parser.add_argument("--chain", choices=("local", "remote"))
    # The optimised build ends within 5 s; a sanitizer build does its work several times slower
    # and checks for leaks at its end.
    parser.add_argument("--exit-seconds", type=float, default=5)
    arguments = parser.parse_args()
    tools = tools_from(arguments)
    started = time.monotonic()
    if arguments.model and arguments.chain:
        failures = Walk(tools, arguments.model, arguments.out).walk(arguments.chain)
        print("%s/%s cells: %d failures in %.0f s" % (arguments.model, arguments.chain, len(failures),
                                                      time.monotonic() - started), flush=True)
        if not failures:
            # A chain's home is kept after a failure, with the console's logs and settings to look at.
            shutil.rmtree(os.path.join(arguments.out, "walk-homes", arguments.model, arguments.chain),
                          ignore_errors=True)
        return 1 if failures else 0
    # The cells that share a settings folder run in order (local, instant replay, play-back; remote,
    # local after remote); those chains, for both models, side by side in processes of their own.
    models = [arguments.model] if arguments.model else ["wifi", "rfid"]
    chains = [arguments.chain] if arguments.chain else ["local", "remote"]
    runs = [subprocess.Popen([sys.executable, os.path.abspath(__file__), *sys.argv[1:], "--model", model,
                              "--chain", chain])
            for model in models for chain in chains if not (arguments.model and arguments.chain)]
    codes = [run.wait() for run in runs]
    if not any(codes):
        # The homes are kept after a failure, with the console's logs and settings to look at.
        shutil.rmtree(os.path.join(arguments.out, "walk-homes"), ignore_errors=True)
    print("console walk: %s in %.0f s" % ("passed" if not any(codes) else "FAILED", time.monotonic() - started))
    return 1 if any(codes) else 0


if __name__ == "__main__":
    sys.exit(main())

"""The real console under the walk: an installation of its own, the program started with the
probe loaded into it, and the commands that read what it shows and type keys into it."""
import json
import os
import shutil
import signal
import socket
import subprocess
import time


class StepFailure(Exception):
    """A check of the walk that did not hold; the message says what the user would have seen."""


class Greyed(StepFailure):
    """The menu entry asked for is there but greyed."""


def plain(text):
    """A menu entry's text as a user reads it: no mnemonic mark, no shortcut."""
    return text.split("\t")[0].replace("&", "").strip()


class Installation:
    """The console's folder with its language, stand-in, classifiers, band definitions and
    predefined views, and a home of its own (settings, registry, logs stay inside it)."""

    def __init__(self, root, tools, port):
        self.root = root
        self.folder = os.path.join(root, "install")
        self.home = os.path.join(root, "home")
        for sub in ("config", "classifiers", "rfDefinitions", "Predefined"):
            os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
        for tool in (tools.lumerin, tools.language, tools.brevind):
            shutil.copy2(tool, self.folder)
        shutil.copy2(tools.classifiers, os.path.join(self.folder, "classifiers"))
        shutil.copy2(tools.definitions, os.path.join(self.folder, "rfDefinitions"))
        for name in os.listdir(tools.predefined):
            if ".dsv." in name:
                shutil.copy2(os.path.join(tools.predefined, name), os.path.join(self.folder, "Predefined"))
        with open(os.path.join(self.folder, "config", "sarn.conf"), "w") as conf:
            conf.write("sensorPort = %d\n" % port)
        for sub in ("home", "config/Lumerin", "data", "cache", "runtime", "tmp"):
            os.makedirs(os.path.join(root, sub), exist_ok=True)
        os.chmod(os.path.join(root, "runtime"), 0o700)
        # The registry: no splash to wait for, and the map view, which exists only with this value.
        with open(os.path.join(root, "config", "Lumerin", "Lumerin.ini"), "w") as ini:
            ini.write("[Lumerin]\nSkipSplash=1\nTemporaryView=1\n")
        self.port = port

    def environment(self, extra=None):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "LUMERIN_", "BREVIND_"))}
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_CACHE_HOME": os.path.join(self.root, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "TMPDIR": os.path.join(self.root, "tmp"),
            "LUMERIN_INSTALLATION_INI": os.path.join(self.root, "Lumerin.ini"),
            "QT_QPA_PLATFORM": "offscreen",
            "LANG": "en_US.UTF-8",
        })
        env.update(extra or {})
        return env

    def program(self, name):
        return os.path.join(self.folder, name)

    def log_text(self, name="QVConsole.txt"):
        try:
            with open(os.path.join(self.folder, "logs", name), "rb") as log:
                return log.read().decode("utf-16-le", "replace")
        except OSError:
            return ""


class Console:
    """One run of the console program with the probe in it."""

    def __init__(self, installation, probe, arguments=(), environment=None, log=print):
        self.installation = installation
        self.log = log
        # A name in the abstract namespace: a path under the build folder outgrows the 107 bytes a
        # socket's path may have in a clone whose folder is long.
        self.socket_name = "lumerin-walk-%d-%s" % (os.getpid(), os.urandom(6).hex())
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind("\0" + self.socket_name)
        server.listen(1)
        server.settimeout(120)
        extra = {"LUMERIN_WALK_SOCKET": self.socket_name, "LD_PRELOAD": probe}
        extra.update(environment or {})
        env = installation.environment(extra)
        # The sanitizer runtime wants to come first; the probe is only Qt code of its own.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", ""), "verify_asan_link_order=0"]))
        self.output = open(os.path.join(installation.root, "console-output.txt"), "ab")
        self.started = time.monotonic()
        self.process = subprocess.Popen([installation.program("Lumerin"), *arguments], env=env,
                                        stdout=self.output, stderr=subprocess.STDOUT,
                                        cwd=installation.root)
        try:
            self.connection, _ = server.accept()
        except socket.timeout:
            self.process.kill()
            raise StepFailure("the console did not start (no probe connection within 120 s)")
        finally:
            server.close()
        self.connection.settimeout(60)
        self.reader = self.connection.makefile("rb")

    def command(self, **fields):
        self.connection.sendall(json.dumps(fields).encode() + b"\n")
        line = self.reader.readline()
        if not line:
            raise StepFailure("the console went away (exit code %s)" % self.process.poll())
        return json.loads(line)

    def state(self):
        return self.command(cmd="state")

    def view(self):
        return self.command(cmd="view")

    def popup(self):
        return self.command(cmd="popup").get("popup")

    def graphs(self, pictures=False):
        return self.command(cmd="graphs", pictures=pictures).get("graphs", [])

    def wait_popup(self, title, seconds):
        end = time.monotonic() + seconds
        while True:
            popup = self.popup()
            if popup and popup.get("title") == title:
                return popup
            if time.monotonic() > end:
                raise StepFailure("the menu %s: not open within %d s" % (title, seconds))
            time.sleep(0.1)

    def key(self, keys):
        self.command(cmd="key", key=keys)

    def type(self, text):
        self.command(cmd="type", text=text)

    def grab(self, path):
        return self.command(cmd="grab", path=path).get("ok", False)

    def wait(self, predicate, seconds, what):
        """Polls the console's state until predicate gives a true value, which it returns."""
        end = time.monotonic() + seconds
        while True:
            state = self.state()
            value = predicate(state)
            if value:
                return value
            if time.monotonic() > end:
                raise StepFailure("%s: not seen within %d s" % (what, seconds))
            time.sleep(0.2)

    def boxes(self, state=None):
        """The message boxes and dialogs on screen, as (title, text)."""
        state = state or self.state()
        return [(w.get("title", ""), w.get("messageText", "")) for w in state.get("windows", [])]

    def menus(self, state=None):
        state = state or self.state()
        return state.get("main", {}).get("menus", [])

    def choose(self, *path):
        """Picks a menu entry from the menu bar with the keyboard: Alt and the menu's letter, Down
        to the entry (and Right into a submenu), Return."""
        state = self.state()
        top = next((m for m in self.menus(state) if m["title"] == path[0]), None)
        if top is None:
            raise StepFailure("no menu %r in the menu bar" % path[0])
        if "mnemonic" not in top:
            raise StepFailure("the menu %r has no letter to open it with" % path[0])
        self.key("Alt+" + top["mnemonic"])
        for depth, entry in enumerate(path[1:]):
            try:
                popup = self.wait_popup(path[depth], 10)
            except StepFailure as error:
                state = self.state()
                raise StepFailure("%s (keyboard: %s in %s; open menu: %s)" % (
                    error, state.get("focus", {}).get("class"), state.get("activeWindow"),
                    state.get("popup", {}).get("title", state.get("popupClass"))))
            texts = [a.get("text") for a in popup["actions"] if not a.get("separator")]
            if entry not in texts:
                self.close_menus()
                raise StepFailure("%s holds no %r (it holds %s)" % (" > ".join(path[:depth + 1]), entry, texts))
            if not next(a for a in popup["actions"] if a.get("text") == entry).get("enabled", True):
                self.close_menus()
                raise Greyed("%s is greyed" % " > ".join(path[:depth + 2]))
            for _ in range(len(popup["actions"]) + 1):
                popup = self.popup() or {}
                if popup.get("active") == entry:
                    break
                self.key("Down")
            else:
                raise StepFailure("could not reach %r in %s with the arrow keys" % (entry, path[depth]))
            item = next(a for a in popup["actions"] if a.get("text") == entry)
            self.key("Right" if "menu" in item and depth + 2 < len(path) else "Return")

    def close_menus(self):
        for _ in range(4):
            if not self.popup():
                return
            self.key("Escape")
            time.sleep(0.1)

    def terminate(self, seconds=5):
        """SIGTERM, as a desktop session ends the program: it ends within seconds, with 0."""
        start = time.monotonic()
        self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise StepFailure("the console did not end within %d s of SIGTERM" % seconds)
        finally:
            self.reader.close()
            self.connection.close()
            self.output.close()
        elapsed = time.monotonic() - start
        if code != 0:
            raise StepFailure("the console ended with %d after SIGTERM" % code)
        return elapsed

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for stream in (self.reader, self.connection, self.output):
            try:
                stream.close()
            except Exception:
                pass

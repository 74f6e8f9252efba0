"""The steps of the console walk and what each checks, as a user would see it."""
import os
import socket
import time

from console import Greyed, StepFailure

# The views of the View menu, the class of the window each shows, and where the session allows it.
VIEWS = {
    "Spectrum 1": "CSpectrumView",
    "Spectrum 2": "CSpectrumView",
    "Devices": "CDevicesView",
    "Channels": "CChannelsView",
    "Device Finder": "CDevFinderView",
    "Map": "CMapView",
    "Air Traffic": "CAirTrafficView",
}
# The device finder leads a user to a transmitter with the local sensor only: not on a remote
# sensor, not in play-back or instant replay.
FINDER_SESSIONS = ("live",)

PLOTS = ["Real-Time FFT", "FFT Duty Cycle", "Swept Spectrogram", "Power vs Frequency", "Power vs Time"]
CHARTS = ["Active Devices", "Devices vs Channel", "Devices vs Time", "Duty Cycle vs Channel",
          "Duty Cycle vs Time", "Interference Power", "SNR"]
GRAPH_CLASSES = {
    "Real-Time FFT": "CPlotWndRTFFT", "FFT Duty Cycle": "CPlotWndFFTDC", "Swept Spectrogram": "CPlotWndSpec",
    "Power vs Frequency": "CPlotWndPvF", "Power vs Time": "CPlotWndPvT", "Active Devices": "CChartWndDevices",
    "Devices vs Channel": "CChartWndDvCh", "Devices vs Time": "CChartWndDvT",
    "Duty Cycle vs Channel": "CChartWndDCvCh", "Duty Cycle vs Time": "CChartWndDCvT",
    "Interference Power": "CChartWndPvCh", "SNR": "CChartWndSNR",
}
# Windows whose data play-back does not hold: the sensor's software sweeps are not recorded.
NOT_RECORDED = ("Power vs Frequency", "Power vs Time")


# What each model's band looks like in the status bar, and texts of the other model's band that
# must not show on it.
BAND_TEXT = {"wifi": "GHz", "rfid": "MHz"}
FOREIGN_TEXTS = {"wifi": ("RFID",), "rfid": ("2.4 GHz", "5 GHz", "WiFi Ch", "Wi-Fi sensor")}


def status(state):
    return state.get("main", {}).get("status", [])


def message_boxes(state):
    return [w for w in state.get("windows", []) if w.get("class") == "QMessageBox" or w.get("modal")]


def no_box(console, where):
    state = console.state()
    boxes = message_boxes(state)
    if boxes:
        box = boxes[0]
        raise StepFailure("%s: a box %r appeared: %s" % (where, box.get("title"), box.get("messageText")
                                                         or [i.get("text") for i in box.get("widgets", [])][:8]))
    return state


def wait_listening(address, port):
    end = time.monotonic() + 20
    while time.monotonic() < end:
        try:
            socket.create_connection((address, port), 1).close()
            return
        except OSError:
            time.sleep(0.1)
    raise StepFailure("the stand-in did not listen on %s:%d" % (address, port))


def dialog(state, title_part):
    return next((w for w in state.get("windows", []) if title_part in w.get("title", "")), None)


def first_start_local(console):
    """The first start shows the set-up dialog with the local sensor chosen; Return connects."""
    state = console.wait(lambda s: s if dialog(s, "Sensor Set-up") else None, 90, "the sensor set-up dialog")
    setup = dialog(state, "Sensor Set-up")
    radios = [w for w in setup.get("widgets", []) if w.get("class") == "QRadioButton"]
    chosen = [w.get("text") for w in radios if w.get("checked")]
    if radios and not any("Local" in (text or "") for text in chosen):
        raise StepFailure("the set-up dialog of a first start proposes %s, not the local sensor" % chosen)
    time.sleep(0.3)
    console.key("Return")


def choose_local_sensor(console):
    """A later start: where the set-up dialog shows, the local sensor is chosen with the arrow keys
    and Return; where the console starts the saved session, Sensor > Sensor Set-up is used."""
    def setup_or_main(s):
        if dialog(s, "Sensor Set-up") or dialog(s, "Sensor Error"):
            return s
        if any(t in status(s) for t in ("Live",)) or any("(not connected)" in t for t in status(s)):
            return s
        return None
    state = console.wait(setup_or_main, 90, "the set-up dialog or the main window")
    if not (dialog(state, "Sensor Set-up") or dialog(state, "Sensor Error")):
        # A failed start shows its box a moment after the status bar says "not connected".
        time.sleep(3)
        state = console.state()
    # The saved session was the remote sensor, which is gone: the console says so, and Cancel
    # leads to the set-up dialog.
    for _ in range(3):
        error = dialog(state, "Sensor Error")
        if not error:
            break
        console.key("Escape")
        state = console.wait(lambda s: s if dialog(s, "Sensor Set-up") and not dialog(s, "Sensor Error") else None,
                             30, "the set-up dialog after the sensor error")
    if not dialog(state, "Sensor Set-up"):
        boxes = message_boxes(state)
        if boxes:
            raise StepFailure("a box %r at start: %s" % (boxes[0].get("title"), boxes[0].get("messageText")))
        console.choose("Sensor", "Sensor Set-up...")
        state = console.wait(lambda s: s if dialog(s, "Sensor Set-up") else None, 30, "the sensor set-up dialog")
    setup = dialog(console.state(), "Sensor Set-up")
    radios = [w for w in setup.get("widgets", []) if w.get("class") == "QRadioButton"]
    local = next((w for w in radios if w.get("text", "").startswith("Local")), None)
    if local is None or "mnemonic" not in local:
        raise StepFailure("the set-up dialog offers no local sensor to pick by its letter: %s"
                          % [w.get("text") for w in radios])
    def local_checked():
        setup = dialog(console.state(), "Sensor Set-up") or {}
        return any(w.get("checked") for w in setup.get("widgets", []) if w.get("text") == local["text"])

    if not local.get("checked"):
        console.key("Alt+" + local["mnemonic"])
        # Where another control shares the letter, the letter only moves the focus to the
        # choice; Space then takes it.
        if not local_checked() and console.state().get("focus", {}).get("text") == local["text"]:
            console.key("Space")
        if not local_checked():
            raise StepFailure("Alt+%s did not choose %r (the keyboard is in %s)"
                              % (local["mnemonic"], local["text"], console.state().get("focus")))
    time.sleep(0.3)
    console.key("Return")


def session_of(state, model):
    texts = status(state)
    return {"state": next((t for t in texts if t in ("Live", "Recording", "Play-back", "Play-back paused")), ""),
            "sensor": next((t for t in texts if "sensor" in t.lower() and "Wi-Fi" not in t and "RFID" not in t), ""),
            "type": next((t for t in texts if t in ("Wi-Fi sensor", "RFID sensor")), ""),
            "bands": next((t for t in texts if t.startswith("Bands:") or t.startswith("No bands")), ""),
            "title": state.get("main", {}).get("title", "")}


def wait_live(console, model, sensor_text):
    state = console.wait(lambda s: s if "Live" in status(s) or message_boxes(s) else None, 90, "the session live")
    no_box(console, "going live")
    session = session_of(console.state(), model)
    expected_type = "Wi-Fi sensor" if model == "wifi" else "RFID sensor"
    if session["type"] != expected_type:
        raise StepFailure("the status bar says %r on the %s model" % (session["type"], model))
    if session["sensor"] != sensor_text:
        raise StepFailure("the status bar says %r, not %r" % (session["sensor"], sensor_text))
    if BAND_TEXT[model] not in session["bands"]:
        raise StepFailure("the status bar's bands %r are not the %s model's" % (session["bands"], model))
    return session


def wait_playback(console, model):
    console.wait(lambda s: s if "Play-back" in status(s) or message_boxes(s) else None, 90, "play-back")
    no_box(console, "starting play-back")
    # Played in a loop, so that the windows added later see the recording's data come again.
    console.choose("Recording", "Loop On")
    return session_of(console.state(), model)


def view_menu_entries(console):
    """The View menu as it opens: its views (the entries before its first separator)."""
    console.key("Alt+V")
    popup = console.wait_popup("View", 10)
    console.close_menus()
    entries = []
    for action in popup["actions"]:
        if action.get("separator"):
            break
        entries.append(action)
    return entries


def texts_of(description):
    out = []
    for item in description.get("widgets", []):
        for key in ("text",):
            if item.get(key):
                out.append(str(item[key]))
        for row in item.get("firstRows", []):
            out.extend(str(cell) for cell in row if cell)
        out.extend(item.get("tabs", []))
    return out


def has_rows(description):
    return any(item.get("rows", 0) > 0 for item in description.get("widgets", []))


def every_view(console, model, kind, say, cell=None):
    entries = view_menu_entries(console)
    names = [e["text"] for e in entries]
    expected = [v for v in VIEWS if v != "Device Finder" or kind in FINDER_SESSIONS]
    missing = [v for v in expected if v not in names or not next(e for e in entries if e["text"] == v)["enabled"]]
    if missing:
        raise StepFailure("the View menu lacks or greys %s (it lists %s)" % (missing, names))
    unexpected = [v for v in names if v == "Device Finder" and kind not in FINDER_SESSIONS]
    if unexpected and next(e for e in entries if e["text"] == "Device Finder")["enabled"]:
        raise StepFailure("the View menu offers the device finder in a %s session" % kind)
    problems = []
    for name in expected:
        try:
            open_view(console, model, kind, name, say, cell or kind)
        except StepFailure as error:
            problems.append("%s: %s" % (name, error))
            console.close_menus()
            dismiss_boxes(console)
    if problems:
        raise StepFailure("; ".join(problems))


def dismiss_boxes(console):
    for _ in range(3):
        if not message_boxes(console.state()):
            return
        console.key("Escape")
        time.sleep(0.3)


def open_view(console, model, kind, name, say, cell):
    console.choose("View", name)
    wanted = VIEWS[name]
    description = None
    end = time.monotonic() + 20
    while time.monotonic() < end:
        no_box(console, "opening " + name)
        description = console.view()
        if description.get("class") == wanted:
            break
        time.sleep(0.2)
    else:
        raise StepFailure("the view did not come to the front (the front tab is %r)" % (description or {}).get("title"))
    # Data within a bound time: lists fill, and no text of the other model's band shows.
    end = time.monotonic() + 45
    while True:
        description = console.view()
        texts = texts_of(description)
        foreign = [t for t in texts if any(f in t for f in FOREIGN_TEXTS[model])]
        if foreign:
            raise StepFailure("it shows the other model's band: %s" % foreign[:4])
        if view_has_data(name, description, kind):
            break
        if time.monotonic() > end:
            raise StepFailure("no data within 45 s; it shows %s" % texts[:12])
        time.sleep(1)
    if name == "Spectrum 1":
        first_view_draws(console, kind)
    say("%s: %s" % (name, "; ".join(texts[:6])))
    # A picture of each view as it stood, for a person to look at: asked for by folder.
    folder = os.environ.get("WALK_VIEW_PICTURES")
    if folder:
        os.makedirs(folder, exist_ok=True)
        console.grab(os.path.join(folder, "%s-%s-%s.png" % (model, cell, name.replace(" ", "-"))))


def view_has_data(name, description, kind):
    if name in ("Devices", "Channels"):
        return has_rows(description)
    if name.startswith("Spectrum"):
        return True
    return True


def first_view_draws(console, kind):
    """The first spectrum view of a fresh installation, and of a recording made with it, holds
    a real-time FFT of the band beside its power-vs-frequency plot: a window whose data a
    recording keeps, so that play-back and instant replay draw a spectrum there too."""
    classes = [w["class"] for w in graph_windows(console)]
    expected = [GRAPH_CLASSES["Power vs Frequency"], GRAPH_CLASSES["Real-Time FFT"]]
    if classes != expected:
        raise StepFailure("the first view holds %s, not %s" % (classes, expected))
    problems = check_drawing(console, ["Real-Time FFT"], kind, None)
    if problems:
        raise StepFailure("; ".join(problems))


def graph_windows(console, pictures=False):
    return console.graphs(pictures)


def every_graph_kind(console, model, kind, say):
    """Each of the twelve kinds added from Graphs > Add Plot and Add Chart into the second
    spectrum view, nine at most at a time (a view holds nine): each shows as a window of its
    kind, or the console says why not; then every window fed by the session draws."""
    console.choose("View", "Spectrum 2")
    console.wait(lambda s: s if console.view().get("class") == "CSpectrumView" else None, 20, "Spectrum 2 in front")
    problems = []
    refused = {}
    kinds = [("Add Plot", k) for k in PLOTS] + [("Add Chart", k) for k in CHARTS]
    batches = [kinds[:6], kinds[6:]]
    for batch in batches:
        clear_view(console)
        added = []
        for menu, name in batch:
            before = len(graph_windows(console))
            try:
                console.choose("Graphs", menu, name)
            except Greyed as error:
                if not greyed_expected(name, model, kind):
                    problems.append(str(error))
                continue
            end = time.monotonic() + 30
            while True:
                state = console.state()
                boxes = message_boxes(state)
                if boxes:
                    refused[name] = boxes[0].get("messageText") or boxes[0].get("title")
                    dismiss_boxes(console)
                    break
                windows = graph_windows(console)
                if len(windows) > before:
                    if windows[-1]["class"] != GRAPH_CLASSES[name] and \
                            GRAPH_CLASSES[name] not in [w["class"] for w in windows]:
                        problems.append("%s added a %s" % (name, windows[-1]["class"]))
                    added.append(name)
                    break
                if time.monotonic() > end:
                    problems.append("%s: no window and no word within 30 s" % name)
                    break
                time.sleep(0.2)
        problems.extend(check_drawing(console, added, kind, say))
    # The session runs at most three power-vs-frequency traces; the first view's plot runs two
    # of them, which leaves room for the plot added here: no kind is refused.
    for name, text in refused.items():
        say("%s refused: %s" % (name, text))
        problems.append("%s was refused: %s" % (name, text))
    if problems:
        raise StepFailure("; ".join(problems))


def greyed_expected(name, model, kind):
    """Power vs frequency and power vs time need the sensor's software sweeps, which only a live
    session has; the SNR chart is the Wi-Fi sensor's."""
    if name in NOT_RECORDED and kind in ("play-back", "replay"):
        return True
    return name == "SNR" and model == "rfid"


def clear_view(console):
    if not graph_windows(console):
        return
    console.choose("Graphs", "Select All")
    time.sleep(0.3)
    console.choose("Graphs", "Close")
    console.wait(lambda s: s if not graph_windows(console) else None, 20, "the view cleared")


def check_drawing(console, added, kind, say):
    """Every plot fed by the sensor's streams draws them: its picture changes within a bound time
    (live, and in play-back, which plays in a loop). Charts are left out: their data may be whole
    at their first picture and then hold still, which a picture cannot tell from no data; and so
    are the plots whose data play-back does not hold."""
    first = {w["class"]: w["picture"] for w in graph_windows(console, True)}
    watched = {GRAPH_CLASSES[n]: n for n in added
               if n in PLOTS and not (kind in ("play-back", "replay") and n in NOT_RECORDED)}
    changed = set()
    end = time.monotonic() + 30
    while time.monotonic() < end and len(changed) < len(watched):
        time.sleep(1)
        for window in graph_windows(console, True):
            if window["class"] in watched and window["picture"] != first.get(window["class"]):
                changed.add(window["class"])
    still = [watched[c] for c in watched if c not in changed]
    return ["%s drew nothing within 30 s" % name for name in still]


def settings_ok_keeps_session(console, session, replay_buffer=False):
    """Sensor > Settings, OK (Return): the session goes on as it was. With replay_buffer the
    Console page's pre-record buffer is ticked on the way, from the keyboard."""
    before = session_of(console.state(), None)
    console.choose("Sensor", "Settings...")
    console.wait(lambda s: s if dialog(s, "Settings") else None, 30, "the settings dialog")
    time.sleep(0.5)
    if replay_buffer:
        tick_replay_buffer(console)
    console.key("Return")
    console.wait(lambda s: s if not dialog(s, "Settings") else None, 30, "the settings dialog closed by Return")
    time.sleep(1)
    state = no_box(console, "after Settings > OK")
    after = session_of(state, None)
    for key in ("state", "sensor", "type", "bands"):
        if after[key] != before[key]:
            raise StepFailure("the status bar's %s went from %r to %r" % (key, before[key], after[key]))


def tick_replay_buffer(console):
    label = "Keep a pre-record buffer for instant replay"
    for _ in range(6):
        settings = dialog(console.state(), "Settings")
        box = next((w for w in settings.get("widgets", []) if w.get("text") == label), None)
        if box is not None:
            if not box.get("checked"):
                console.key("Alt+B")
                time.sleep(0.3)
            settings = dialog(console.state(), "Settings")
            box = next((w for w in settings.get("widgets", []) if w.get("text") == label), None)
            if box and box.get("checked"):
                return
            raise StepFailure("Alt+B did not tick %r" % label)
        console.key("Down")  # the page list has the keyboard: its next page
        time.sleep(0.3)
    raise StepFailure("the Console page with %r was not reached with the arrow keys (focus: %s)"
                      % (label, console.state().get("focus")))


def record(console, base):
    console.choose("Recording", "Record...")
    console.wait(lambda s: s if any(w.get("class", "").startswith("CCapture") or "Record" in w.get("title", "")
                                    for w in s.get("windows", [])) else None, 30, "the record dialog")
    time.sleep(0.5)
    path = base + ".qrd"
    console.key("Ctrl+A")
    console.type(path)
    time.sleep(0.3)
    console.key("Return")
    console.wait(lambda s: s if "Recording" in status(s) or message_boxes(s) else None, 30, "recording")
    no_box(console, "starting the recording")
    time.sleep(20)
    console.choose("Recording", "Stop")
    # The console tells what the recording holds; Return closes that box, and the session is live.
    state = console.wait(lambda s: s if message_boxes(s) else None, 30, "the box of the finished recording")
    box = message_boxes(state)[0]
    texts = [w.get("text", "") for w in box.get("widgets", [])]
    if box.get("title") != "Recording Finished" or os.path.basename(path) not in texts:
        raise StepFailure("Stop showed %r: %s" % (box.get("title"), box.get("messageText") or texts[:8]))
    console.key("Return")
    console.wait(lambda s: s if "Live" in status(s) and not message_boxes(s) else None, 30, "live again after Stop")
    if not os.path.exists(path):
        raise StepFailure("no recording at %s" % path)
    return path


def instant_replay(console, model):
    console.choose("Recording", "Instant Replay")
    console.wait(lambda s: s if "Play-back" in status(s) or message_boxes(s) else None, 60, "instant replay")
    no_box(console, "starting instant replay")
    return session_of(console.state(), model)


def processes_of(program):
    """The running processes started from that program file."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            running = os.readlink("/proc/%s/exe" % entry)
        except OSError:
            continue
        if running == program:
            found.append(int(entry))
    return found


def no_process_left(installation):
    end = time.monotonic() + 10
    while time.monotonic() < end:
        if not processes_of(installation.program("brevind")):
            return
        time.sleep(0.2)
    raise StepFailure("a stand-in outlived the console")


def recording_complete(tools, path):
    """A closed recording is one file: its stream files were gathered into it. (The play-back
    cell then opens it, and a recording that needs recovering would say so in a box there.)"""
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        raise StepFailure("the recording %s is missing or empty" % path)
    folder, name = os.path.split(path)
    left = [f for f in os.listdir(folder) if f.startswith(name + ".")]
    if left:
        raise StepFailure("the recording's stream files are still there: %s" % left)

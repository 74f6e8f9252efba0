"""The steps of the console walk and what each checks, as a user would see it."""
import os
import re
import socket
import time
from xml.etree import ElementTree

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

# A frequency or a range of them as the console writes it: "2468.00 MHz", "2.4-2.4835 GHz".
FREQUENCY = re.compile(r"(\d+(?:\.\d+)?)(?:\s*-\s*(\d+(?:\.\d+)?))?\s*(GHz|MHz)\b")
# How far outside the session's band a shown frequency may lie (MHz): a channel's or a device's
# centre on the band's edge, a plot's last resolution step.
BAND_SLACK_MHZ = 2.0
# A band's name gives its start rounded: "5 GHz" names 5.15-5.35 GHz (per cent).
BAND_NAME_ROUNDING = 5.0


def frequency_ranges(text):
    """The frequencies a text names, each as (low, high) in MHz."""
    ranges = []
    for low, high, unit in FREQUENCY.findall(text):
        scale = 1000.0 if unit == "GHz" else 1.0
        ranges.append((float(low) * scale, float(high or low) * scale))
    return ranges


def session_bands(session):
    return frequency_ranges(session.get("bands", ""))


def outside_bands(texts, bands):
    """The texts that name a frequency outside every band of the session."""
    def inside(low, high):
        for band_low, band_high in bands:
            if band_low - BAND_SLACK_MHZ <= low and high <= band_high + BAND_SLACK_MHZ:
                return True
            if low == high and abs(low - band_low) <= band_low * BAND_NAME_ROUNDING / 100:
                return True
        return False
    return [t for t in texts if not all(inside(low, high) for low, high in frequency_ranges(t))]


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


def proposed_address(setup):
    """The remote sensor's ADDRESS:PORT as the set-up dialog's fields show it."""
    fields = [w.get("text", "") for w in setup.get("widgets", []) if w.get("class") == "QLineEdit"]
    numbers = [f for f in fields if f.isdigit()]
    return "%s:%s" % (".".join(numbers[:4]), numbers[4]) if len(numbers) >= 5 else ""


def choose_local_sensor(console, stored_address):
    """A later start whose stored sensor, the remote one at stored_address (ADDRESS:PORT), is
    gone. The set-up dialog proposes it with its address; Return tries it, and the console's
    Sensor Error box names that address (a start without the dialog shows the box at once).
    Cancel leads back to the set-up dialog, where the local sensor is chosen with its letter
    and Return."""
    def error_or_setup(s):
        return s if dialog(s, "Sensor Error") or dialog(s, "Sensor Set-up") else None
    state = console.wait(error_or_setup, 90, "the set-up dialog or the Sensor Error box at start")
    setup = dialog(state, "Sensor Set-up")
    if setup and not dialog(state, "Sensor Error"):
        proposed = proposed_address(setup)
        if proposed != stored_address:
            raise StepFailure("the set-up dialog proposes %r, not the stored remote sensor %s"
                              % (proposed, stored_address))
        time.sleep(0.3)
        console.key("Return")
        state = console.wait(lambda s: s if dialog(s, "Sensor Error") or message_boxes(s) and not
                             dialog(s, "Sensor Set-up") else None, 90, "the Sensor Error box of the stored sensor")
    error = dialog(state, "Sensor Error")
    if not error:
        raise StepFailure("no Sensor Error box for the stored remote sensor %s (boxes: %s)"
                          % (stored_address, console.boxes(state)))
    said = [w.get("text", "") for w in error.get("widgets", []) if w.get("class") == "QLabel"]
    address, port = stored_address.rsplit(":", 1)
    if not any(re.search(r"\b%s\b.*\bport %s\b" % (re.escape(address), port), text) for text in said):
        raise StepFailure("the Sensor Error box does not name the stored sensor %s: it says %s"
                          % (stored_address, said))
    # Cancel (Escape) leads to the set-up dialog.
    for _ in range(3):
        if not dialog(state, "Sensor Error"):
            break
        console.key("Escape")
        state = console.wait(lambda s: s if dialog(s, "Sensor Set-up") and not dialog(s, "Sensor Error") else None,
                             30, "the set-up dialog after the sensor error")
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


def every_view(console, model, kind, session, say, cell=None, second_filled=False):
    """Opens each view the View menu lists and checks what it shows. second_filled: the walk put
    graph windows into the second spectrum view earlier in this run, so it must hold some."""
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
            holds_windows = name == "Spectrum 1" or (name == "Spectrum 2" and second_filled)
            open_view(console, model, kind, session, name, say, cell or kind, holds_windows)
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


# How long a view has to show the session's data once it is in front.
VIEW_DATA_SECONDS = 45


def open_view(console, model, kind, session, name, say, cell, holds_windows):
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
    # The session's own data within a bound time, in the session's band.
    bands = session_bands(session)
    end = time.monotonic() + VIEW_DATA_SECONDS
    showed = set()  # the spectrum view's windows (by place) that showed data at a look
    while True:
        description = console.view()
        graphs = graph_windows(console, True) if name.startswith("Spectrum") else []
        texts = texts_of(description)
        foreign = [t for t in texts if any(f in t for f in FOREIGN_TEXTS[model])]
        if foreign:
            raise StepFailure("it shows the other model's band: %s" % foreign[:4])
        lacking = view_lacks(name, description, graphs, model, kind, holds_windows, showed)
        band = view_band_texts(name, description, graphs)
        # A spectrum view of charts alone names channels, not frequencies.
        names_band = not name.startswith("Spectrum") or any(GRAPH_CLASSES[p] in [w["class"] for w in graphs]
                                                            for p in PLOTS)
        if not lacking:
            if not band and names_band:
                lacking = "it names no frequency of the band it shows"
            elif outside_bands(band, bands):
                raise StepFailure("it shows %s, outside the session's %r" % (outside_bands(band, bands)[:4],
                                                                            session.get("bands")))
        if not lacking:
            break
        if time.monotonic() > end:
            raise StepFailure("no data within %d s: %s; it shows %s" % (VIEW_DATA_SECONDS, lacking, texts[:12]))
        time.sleep(1)
    if name == "Spectrum 1":
        first_view_windows(console)
    say("%s: %s" % (name, "; ".join((texts + band)[:6])))
    # A picture of each view as it stood, for a person to look at: asked for by folder.
    folder = os.environ.get("WALK_VIEW_PICTURES")
    if folder:
        os.makedirs(folder, exist_ok=True)
        console.grab(os.path.join(folder, "%s-%s-%s.png" % (model, cell, name.replace(" ", "-"))))


def labelled(description, caption):
    """The text that follows a caption among a view's texts ("Band:" 2.4 GHz)."""
    texts = [w.get("text", "") for w in description.get("widgets", [])]
    return next((texts[i + 1] for i, text in enumerate(texts[:-1]) if text == caption), None)


def device_list_entries(description):
    """The entries of the device list docked beside the view."""
    for dock in description.get("docks", []):
        if dock.get("title") == "Devices":
            for item in dock.get("widgets", []):
                if "entries" in item:
                    return item["entries"]
    return []


def view_lacks(name, description, graphs, model, kind, holds_windows, showed):
    """What of the session's data the view does not show yet; None when it shows it. showed:
    the places of the spectrum view's windows that showed data at an earlier look (a window
    may start again empty when play-back loops)."""
    if name in ("Devices", "Channels"):
        return None if has_rows(description) else "its list is empty"
    if name == "Air Traffic":
        shown = [labelled(description, caption) for caption in ("Interferers shown:", "Networks shown:")]
        counts = [int(text) for text in shown if text and text.isdigit()]
        return None if sum(counts) > 0 else "no bars (interferers and networks shown: %s)" % shown
    if name in ("Device Finder", "Map"):
        return None if device_list_entries(description) else "the device list beside it is empty"
    if name.startswith("Spectrum"):
        if not graphs:
            return "it holds no windows" if holds_windows else None
        showed.update(place for place, w in enumerate(graphs) if window_data(w, model, kind))
        quiet = [w["class"] for place, w in enumerate(graphs) if place not in showed]
        return "%s show no data" % quiet if quiet else None
    return None


def view_band_texts(name, description, graphs):
    """The texts in which the view names the frequencies it shows."""
    if name == "Air Traffic":
        return [t for t in [labelled(description, "Band:")] if t]
    if name == "Channels":
        for item in description.get("widgets", []):
            headers = item.get("headers", [])
            column = next((i for i, h in enumerate(headers) if h == "Frequency (MHz)"), None)
            if column is not None:
                return ["%s MHz" % row[column] for row in item.get("firstRows", []) if row[column]]
        return []
    if name in ("Device Finder", "Map"):
        return [e for e in device_list_entries(description) if FREQUENCY.search(e)]
    if name.startswith("Spectrum"):
        return [t for w in graphs for t in window_frequencies(w)]
    return [t for t in texts_of(description) if FREQUENCY.search(t)]


def first_view_windows(console):
    """The first spectrum view of a fresh installation, and of a recording made with it, holds
    a real-time FFT of the band beside its power-vs-frequency plot: a window whose data a
    recording keeps, so that play-back and instant replay show a spectrum there too."""
    classes = [w["class"] for w in graph_windows(console)]
    expected = [GRAPH_CLASSES["Power vs Frequency"], GRAPH_CLASSES["Real-Time FFT"]]
    if classes != expected:
        raise StepFailure("the first view holds %s, not %s" % (classes, expected))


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
            if greyed_expected(name, model, kind):
                problems.append("Graphs > %s > %s is not greyed in a %s session on the %s model"
                                % (menu, name, kind, model))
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
        problems.extend(check_showing_data(console, added, model, kind))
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


# What a window's picture tells a screen reader of the data it drew from its streams: line
# points, bars, pie slices, spectrogram sweeps. Axes, grid and markers are not counted.
DRAWN = re.compile(r"[1-9]\d* (points|bars|slices|sweeps|marks) drawn")
# Windows a session cannot feed, and the console's own words in them that say so: (window kind,
# the models, the session kinds, the words).
TRACES_OFF = "All traces are off: switch one on in the control panel"
UNFED_RULES = [
    # Play-back holds no software sweeps: the plots point to the FFT instead.
    ("Power vs Frequency", ("wifi", "rfid"), ("play-back", "replay"), "not recorded: see the FFT"),
    ("Power vs Time", ("wifi", "rfid"), ("play-back", "replay"), "not recorded: see the FFT"),
    # A new devices-vs-time chart has every trace off and says where to switch one on.
    ("Devices vs Time", ("wifi", "rfid"), ("live", "remote", "play-back", "replay"), TRACES_OFF),
    # The duty-cycle-vs-time chart's traces follow Wi-Fi channels, which an RFID sensor lacks.
    ("Duty Cycle vs Time", ("rfid",), ("live", "remote", "play-back", "replay"), TRACES_OFF),
]


def unfed_text(name, model, kind):
    return next((text for window, models, kinds, text in UNFED_RULES
                 if window == name and model in models and kind in kinds), None)
# How long a window has to show data once added.
WINDOW_DATA_SECONDS = 30


def window_texts(window):
    return [item["text"] for item in window.get("widgets", []) if item.get("text")]


def drawn(window):
    """What the window drew of its data ("240 points drawn"), or None."""
    return next((text for text in window.get("drawn", []) if DRAWN.match(text)), None)


def window_frequencies(window):
    """The frequencies a window names of the band it shows: its centre, the start and stop of its
    frequency axis (not its span or resolution, which are widths)."""
    texts = window_texts(window)
    named = [texts[i + 1] for i, text in enumerate(texts[:-1]) if text == "Center"]
    named += [t for t in texts if t.startswith(("Start ", "Stop "))]
    return [t for t in named if FREQUENCY.search(t)]


def window_data(window, model, kind):
    """What shows that the window holds the session's data: its drawing, or, where the session
    cannot feed its kind, the console's words that say so. None while neither shows."""
    name = next((n for n, c in GRAPH_CLASSES.items() if c == window["class"]), window["class"])
    unfed = unfed_text(name, model, kind)
    if unfed:
        return unfed if any(unfed in text for text in window_texts(window) + window.get("drawn", [])) else None
    return drawn(window)


def check_showing_data(console, added, model, kind):
    """Every window added shows data from the session's streams within a bound time (live, and
    in play-back, which plays in a loop): a trace, bars or sweeps drawn from them, not only its
    axes; or, where the session cannot feed its kind, the console's words that say so."""
    watched = {GRAPH_CLASSES[n]: n for n in added}
    showing = {}
    end = time.monotonic() + WINDOW_DATA_SECONDS
    windows = []
    while len(showing) < len(watched):
        windows = graph_windows(console, True)
        for window in windows:
            if window["class"] in watched and window["class"] not in showing:
                data = window_data(window, model, kind)
                if data:
                    showing[window["class"]] = data
        if time.monotonic() > end:
            break
        time.sleep(1)
    problems = []
    for cls, name in watched.items():
        if cls in showing:
            continue
        window = next((w for w in windows if w["class"] == cls), {})
        unfed = unfed_text(name, model, kind)
        problems.append("%s showed %s within %d s (its texts: %s; its picture: %s)" % (
            name, "no %r" % unfed if unfed else "no data", WINDOW_DATA_SECONDS, window_texts(window)[:10],
            window.get("drawn")))
    return problems


# The sensor mode the settings file stores for a remote sensor.
REMOTE_SENSOR_MODE = "2"


def stored_sensor(installation):
    """The sensor the console's settings file stores: (mode, ADDRESS:PORT of the remote one)."""
    path = os.path.join(installation.folder, "LocalSettings", "LocalSettings.xml")
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        raise StepFailure("the settings file %s cannot be read: %s" % (path, error))
    return (root.findtext(".//SensorMode", "").strip(), root.findtext(".//RemoteIP", "").strip())


def check_stored_sensor(installation, sensor_text):
    """The stored sensor is the session's: the local one, or the remote ADDRESS:PORT it shows."""
    mode, address = stored_sensor(installation)
    if sensor_text.startswith("Remote sensor "):
        wanted = sensor_text[len("Remote sensor "):]
        if mode != REMOTE_SENSOR_MODE or address != wanted:
            raise StepFailure("the settings file stores sensor mode %r at %r, not the remote sensor %s"
                              % (mode, address, wanted))
    elif mode == REMOTE_SENSOR_MODE:
        raise StepFailure("the settings file stores the remote sensor %r for a session on the local one" % address)


def settings_ok_keeps_session(console, session, replay_buffer=False):
    """Sensor > Settings, OK (Return): the session goes on as it was, and the settings file
    still stores its sensor. With replay_buffer the Console page's pre-record buffer is ticked on
    the way, from the keyboard."""
    before = session_of(console.state(), None)
    console.choose("Sensor", "Settings...")
    console.wait(lambda s: s if dialog(s, "Settings") else None, 30, "the settings dialog")
    time.sleep(0.5)
    if replay_buffer:
        tick_replay_buffer(console)
    console.key("Return")
    console.wait(lambda s: s if not dialog(s, "Settings") else None, 30, "the settings dialog closed by Return")
    # The console's answer to OK: the session as it was (after a reconnection, if it makes one)
    # or a box.
    keys = ("state", "sensor", "type", "bands")

    def settled(state):
        if message_boxes(state):
            return state
        after = session_of(state, None)
        return state if all(after[k] == before[k] for k in keys) else None
    try:
        state = console.wait(settled, 30, "the session as it was after Settings > OK")
    except StepFailure:
        state = console.state()
    no_box(console, "after Settings > OK")
    after = session_of(state, None)
    for key in keys:
        if after[key] != before[key]:
            raise StepFailure("the status bar's %s went from %r to %r" % (key, before[key], after[key]))
    check_stored_sensor(console.installation, before["sensor"])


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


# How long the walk records before the console is ended with the recording still running.
RECORDING_SECONDS = 12
# How long the pre-record buffer fills before instant replay plays it.
REPLAY_FILL_SECONDS = 20


def start_recording(console, base):
    """Recording > Record..., a name typed, Return: the console records, and goes on recording
    while the walk ends it with SIGTERM, as a desktop session that ends would."""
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
    time.sleep(RECORDING_SECONDS)
    if "Recording" not in status(console.state()):
        raise StepFailure("the recording stopped by itself: the status bar says %s" % status(console.state()))
    return path


def back_to_live(console):
    """Sensor > Reconnect ends instant replay: the session is live again."""
    console.choose("Sensor", "Reconnect")
    console.wait(lambda s: s if "Live" in status(s) or message_boxes(s) else None, 60, "live after Reconnect")
    return no_box(console, "reconnecting")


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

#!/usr/bin/env python3
"""Checks a definitions file against the console's built-in plans: every channel of the
built-in table is defined, every band a plan needs is defined, and every channel of a plan lies
inside one of that plan's bands (Wi-Fi channel 14 reaches beyond the 2.4 GHz band and is
excepted). The table is rebuilt here from its id and name rules."""
import sys
import xml.etree.ElementTree as ET

WIFI = "12345678-1234-5678-9010-1234567890"
PLAN_BAND = "12345678-1234-5678-9012-1234567890"

wifi24 = list(range(1, 15))
wifi5_low = [34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60, 64]
wifi5_mid = list(range(100, 141, 4))
wifi5_high = [149, 153, 157, 161, 165]
slices = {}
suffix = 14
for key, numbers, name in (("w24", wifi24, "WiFi Ch. {}"), ("w5l", wifi5_low, "WiFi Ch.{}"),
                           ("w5m", wifi5_mid, "WiFi Ch.{}"), ("w5h", wifi5_high, "WiFi Ch.{}")):
    slices[key] = {}
    for n in numbers:
        slices[key][n] = (f"{WIFI}{suffix}", name.format(n))
        suffix += 1
for key, prefix, label, count in (("us", "12345678-1234-5678-9010-1234567880", "RFID US Ch. ", 50),
                                  ("jp", "12345678-1234-5678-9015-1234567880", "RFID JPN Ch. ", 14),
                                  ("eu", "12345678-1234-5678-9014-1234567880", "RFID EUR Ch. ", 10)):
    slices[key] = {n: (f"{prefix}{n:02d}", f"{label}{n}") for n in range(1, count + 1)}

low8 = [36, 40, 44, 48, 52, 56, 60, 64]
all5 = [("w5l", wifi5_low), ("w5m", wifi5_mid), ("w5h", wifi5_high)]
plans = {  # name: (bands, [(slice, numbers)])
    "802.11 b/g Americas/Australia": (["14"], [("w24", range(1, 12))]),
    "802.11 b/g EMEA/Asia/Pacific": (["14"], [("w24", range(1, 14))]),
    "802.11 b/g Japan": (["14"], [("w24", wifi24)]),
    "802.11 b/g ALL": (["14"], [("w24", wifi24)]),
    "802.11 b/g User-Defined": (["14"], [("w24", wifi24)]),
    "802.11 a Americas/Australia": (["16", "19"], [("w5l", low8), ("w5h", wifi5_high)]),
    "802.11 a EMEA": (["16", "18"], [("w5l", low8), ("w5m", wifi5_mid)]),
    "802.11 a Japan": (["16"], [("w5l", [34, 38, 42, 46])]),
    "802.11 a Asia / Pacific": (["16"], [("w5l", low8)]),
    "802.11 a ALL": (["16", "18", "19"], all5),
    "802.11 a User-Configured": (["16", "18", "19"], all5),
    "RFID EPC2 US": (["20"], [("us", range(1, 51))]),
    "RFID EPC2 US User-Defined": (["20"], [("us", range(1, 51))]),
    "RFID EPC2 JAPAN": (["21"], [("jp", range(1, 15))]),
    "RFID EPC2 JAPAN User-Defined": (["21"], [("jp", range(1, 15))]),
    "RFID EPC2 EUROPE": (["22"], [("eu", range(1, 11))]),
    "RFID EPC2 EUROPE User-Defined": (["22"], [("eu", range(1, 11))]),
}


def main(path):
    root = ET.parse(path).getroot()
    bands = {b.findtext("BandID"): (int(b.findtext("StartFreqHz")), int(b.findtext("EndFreqHz")))
             for b in root.find("BandDefinitions")}
    channels = {}
    for group in root.find("ChannelDefinitions"):
        for c in group:
            if c.tag.lower() == "channel":
                channels[c.findtext("ChannelID")] = (c.findtext("ChannelName"), int(c.findtext("StartFreqHz")),
                                                     int(c.findtext("EndFreqHz")))
    problems = []
    table = [row for rows in slices.values() for row in rows.values()]
    assert len(table) == 116, len(table)
    for cid, name in table:
        if cid not in channels:
            problems.append(f"channel {name} ({cid}) is not defined")
        elif channels[cid][0] != name:
            problems.append(f"channel {cid} is named {channels[cid][0]!r}, not {name!r}")
    for plan, (band_suffixes, selections) in plans.items():
        needed = [bands.get(PLAN_BAND + s) for s in band_suffixes]
        if None in needed:
            problems.append(f"plan {plan}: a band it needs is not defined")
            continue
        for key, numbers in selections:
            for n in numbers:
                cid, name = slices[key][n]
                if cid not in channels or (key == "w24" and n == 14):
                    continue
                _, start, end = channels[cid]
                if not any(lo <= start and end <= hi for lo, hi in needed):
                    problems.append(f"plan {plan}: {name} {start}..{end} lies in none of its bands")
    for problem in problems:
        print(problem)
    print(f"{len(channels)} channels, {len(bands)} bands, {len(plans)} plans checked; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

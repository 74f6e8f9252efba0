#!/usr/bin/env python3
"""An independent reader of recording files, written from the format's tables with struct.

Runs the area's test program to write the fixtures and what the library's reader found in
them, then reads each fixture's fixed header, walks its variable header by the version rules
and indexes its stream sections (walking every message), and compares."""

import argparse
import os
import shutil
import struct
import subprocess
import sys

MAGIC = b"QRDv2\0"
ABSENT_NAME = 0xFFFFFFFF
CLIENT_BYTES = 1 + 32 + 2 + 4 + 4 + 68
RADIO_BAND_BYTES = 6 * 4 + 8 + 6 + 6
CONFIG_PARAMS_BYTES = 67


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, count):
        if count < 0 or self.pos + count > len(self.data):
            raise ValueError("read past the end at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def string(self):
        return self.take(2 * self.u32()).decode("utf-16-le")

    def block(self, element=1):
        return self.take(element * self.u32())


def at_least(version, minor):
    return version >= (1, minor)


def skip_wifi_nics(r, version):
    r.block(2 if at_least(version, 15) else 1)
    nics = r.u32()
    for _ in range(min(nics, 8)):
        r.string()
        r.string()
        r.string()
        r.take(36)
        r.u32()


def skip_sensor_status(r):
    r.take(16 * 4 + 32 + 2 + 6)
    r.string()


def skip_classifier(r, version):
    if not at_least(version, 5):
        r.take(12 + 5 * 128 + 1024 + 4 + 8)
        r.take(64 * r.u32())
        return
    r.take(8 if at_least(version, 10) else 12)
    r.take(4 + 8 + 1)
    devices = r.u32()
    for _ in range(6 + devices):
        r.string()


def read_recording(data):
    r = Reader(data)
    if r.take(6) != MAGIC:
        raise ValueError("not a recording")
    major, minor = r.u16(), r.u16()
    version = (major, minor)
    length = r.u32()
    tag = r.u64() if at_least(version, 8) else 0
    if at_least(version, 14):
        r.i32(), r.i32(), r.i32()
        for _ in range(2):
            count = r.u32()
            if count != ABSENT_NAME:
                r.take(count)
    flags, clients = 1, 0
    if at_least(version, 11):
        flags = r.u32()
        clients = r.u32()
        r.take(clients * CLIENT_BYTES)
        if flags & 1 == 0:
            if at_least(version, 12):
                r.take(r.u32() * RADIO_BAND_BYTES)
            r.take(12 * r.u32())
    r.take(CONFIG_PARAMS_BYTES)
    skip_wifi_nics(r, version)
    skip_sensor_status(r)
    classifiers = r.u32()
    for _ in range(classifiers):
        skip_classifier(r, version)
    radio_bands = r.u32()
    r.take(radio_bands * RADIO_BAND_BYTES)
    monitored = r.u32()
    r.take(monitored * (41 if at_least(version, 10) else 38))
    r.block()
    if at_least(version, 8):
        for _ in range(r.u32()):
            r.string()
            r.block()
    if at_least(version, 13):
        r.u32()
    record_start = r.u32()
    stop = r.u32()
    sections = {}
    message_times = {}
    for _ in range(r.u32()):
        key, section_length = r.u32(), r.u32()
        body = r.pos
        state_length = r.u32()
        state_position = r.pos
        r.take(state_length)
        messages = r.u32()
        first_message = r.pos
        for _ in range(messages):
            r.u32()
            r.take(r.u32())
        if r.pos != body + section_length:
            raise ValueError("section %d does not end at its length" % key)
        sections[key] = (state_length, state_position, messages, first_message)
        times = []
        r.pos = first_message
        for _ in range(messages):
            times.append(r.u32())
            r.take(r.u32())
        message_times[key] = times
    if r.pos != len(data):
        raise ValueError("%d bytes after the last section" % (len(data) - r.pos))
    return {
        "major": major, "minor": minor, "length": length, "tag": tag, "flags": flags,
        "clients": clients, "classifiers": classifiers, "radio_bands": radio_bands,
        "monitored": monitored, "record_start": record_start, "stop": stop, "sections": sections,
        "times": message_times,
    }


def dump(path):
    """Prints what a recording holds for a test to compare: "length stop", then one line per
    section: key, state length, message count and every message's time."""
    with open(path, "rb") as recording:
        data = recording.read()
    try:
        found = read_recording(data)
    except ValueError as error:
        print("error %s" % error)
        return 1
    if found["length"] != len(data):
        print("error length field %d, file %d bytes" % (found["length"], len(data)))
        return 1
    print("%d %d" % (found["length"], found["stop"]))
    for key in sorted(found["sections"]):
        state_length, _, messages, _ = found["sections"][key]
        print(" ".join(str(v) for v in [key, state_length, messages] + found["times"][key]))
    return 0


def parse_expected(line):
    fields = line.split()
    names = ["major", "minor", "length", "tag", "flags", "clients", "classifiers", "radio_bands",
             "monitored", "record_start", "stop"]
    expected = {name: int(value) for name, value in zip(names, fields[1:12])}
    expected["sections"] = {}
    for entry in fields[12:]:
        key, *values = (int(v) for v in entry.split(":"))
        expected["sections"][key] = tuple(values)
    return fields[0], expected


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", help="the area's test program")
    parser.add_argument("--work", help="a folder for the fixtures")
    parser.add_argument("--dump", help="print one recording's sections and message times")
    args = parser.parse_args()
    if args.dump:
        return dump(args.dump)
    if not args.tests or not args.work:
        parser.error("--tests and --work, or --dump")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    env = dict(os.environ, KESTOR_RECORDING_FIXTURE_DIR=args.work)
    subprocess.run([args.tests, "--gtest_also_run_disabled_tests",
                    "--gtest_filter=*DISABLED_ExportsFixturesForTheIndependentReader*"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(args.work, "expected.txt")) as listing:
        lines = [line for line in listing if line.strip()]
    if not lines:
        print("no fixtures written")
        return 1
    failures = 0
    for line in lines:
        name, expected = parse_expected(line)
        with open(os.path.join(args.work, name + ".qrd"), "rb") as recording:
            data = recording.read()
        try:
            found = read_recording(data)
        except ValueError as error:
            print("%s: %s" % (name, error))
            failures += 1
            continue
        if found["length"] != len(data):
            print("%s: length field %d, file %d bytes" % (name, found["length"], len(data)))
            failures += 1
        for field, value in expected.items():
            if found[field] != value:
                print("%s: %s is %r here, %r in the library's reader" % (name, field, found[field], value))
                failures += 1
        if not failures:
            print("%s: %d.%d, %d sections agree" % (name, found["major"], found["minor"], len(found["sections"])))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

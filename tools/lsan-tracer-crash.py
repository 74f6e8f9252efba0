#!/usr/bin/env python3
"""Reads a ctest log (run with --output-on-failure) and exits 0 when every test that failed passed
all its cases and then failed only because LeakSanitizer's own stop-the-world tracer crashed at
exit ("Tracer caught signal 11"): a known, intermittent fault of the sanitizer runtime, not a leak
and not ours. Prints the names of those tests. Exits 1 when any failure is of another kind or
nothing failed."""
import re
import sys

STATUS = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\s*(.*)$")
START = re.compile(r"^\s+Start\s+\d+: ")


def failed_blocks(lines):
    """(name, the lines ctest printed after its failed status) for each failed test."""
    blocks = []
    current = None
    for line in lines:
        status = STATUS.match(line)
        if status or START.match(line) or line.startswith("The following tests FAILED"):
            if current is not None:
                blocks.append(current)
                current = None
            if status and "Passed" not in status.group(2):
                current = (status.group(1), [])
            continue
        if current is not None:
            current[1].append(line)
    if current is not None:
        blocks.append(current)
    return blocks


def only_the_tracer_crashed(output):
    text = "\n".join(output)
    return ("Tracer caught signal" in text and "LeakSanitizer has encountered a fatal error" in text
            and "[  PASSED  ]" in text and "[  FAILED  ]" not in text and "ERROR: AddressSanitizer" not in text
            and "runtime error:" not in text)


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
        blocks = failed_blocks(log.read().splitlines())
    if not blocks or not all(only_the_tracer_crashed(output) for _, output in blocks):
        return 1
    print(" ".join(name for name, _ in blocks))
    return 0


if __name__ == "__main__":
    sys.exit(main())

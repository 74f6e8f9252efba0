#!/usr/bin/env python3
"""Reads a ctest log (run with --output-on-failure) and judges each failed test apart. A test that
passed all its cases and then failed only because LeakSanitizer's own stop-the-world tracer crashed
at exit ("Tracer caught signal 11") hit a known, intermittent fault of the sanitizer runtime, not a
leak and not ours: it is to be run once more. A skipped test is no failure. Any other failure is
real.
Prints the names of the tests to run once more, one line, and exits 0 when there is at least one
and no real failure; otherwise names each real failure on standard error and exits 1 (also when
the log shows no failed test: the failure ctest reported is then not one of a test's)."""
import re
import sys

STATUS = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\s*(.*)$")
START = re.compile(r"^\s+Start\s+\d+: ")
# Statuses of a test that did not fail: it passed, or it skipped (its SKIP_RETURN_CODE, or a
# GTEST_SKIP reported by the program's exit code).
NOT_FAILED = ("Passed", "***Skipped", "Skipped")


def failed_blocks(lines):
    """(name, status, the lines ctest printed after its status) for each failed test."""
    blocks = []
    current = None
    for line in lines:
        status = STATUS.match(line)
        if status or START.match(line) or line.startswith("The following tests FAILED"):
            if current is not None:
                blocks.append(current)
                current = None
            if status and not status.group(2).startswith(NOT_FAILED):
                current = (status.group(1), status.group(2).split("  ")[0], [])
            continue
        if current is not None:
            current[2].append(line)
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
    if not blocks:
        print("no failed test in the log", file=sys.stderr)
        return 1
    crashed = [name for name, _, output in blocks if only_the_tracer_crashed(output)]
    real = [(name, status) for name, status, output in blocks if not only_the_tracer_crashed(output)]
    for name, status in real:
        print(f"failed: {name} ({status})", file=sys.stderr)
    if real:
        return 1
    print(" ".join(crashed))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Prints a window's text export as JSON rows, read the way a spreadsheet user's tools read it:
Python's csv module over the UTF-8 file with its CR LF line ends kept for the reader."""
import csv
import json
import sys

with open(sys.argv[1], encoding="utf-8", newline="") as export:
    raw = export.read()
if "\n" in raw.replace("\r\n", ""):
    sys.exit("a bare line feed in the export")
rows = list(csv.reader(raw.splitlines(keepends=True)))
print(json.dumps(rows))

#!/usr/bin/env python3
"""Prints text exports as the csv module reads them: for each file a line "file N", then one
line per row: the row's field count followed by one letter per field: n a number float()
reads, e an empty field, t any other text. A number written with a decimal comma would split
into two fields and show up as such."""
import csv
import sys


def kind(field):
    if field == "":
        return "e"
    try:
        float(field)
        return "n"
    except ValueError:
        return "t"


def main(paths):
    for number, path in enumerate(paths):
        print("file", number)
        with open(path, newline="", encoding="utf-8") as export:
            for row in csv.reader(export):
                print(len(row), *[kind(field) for field in row])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

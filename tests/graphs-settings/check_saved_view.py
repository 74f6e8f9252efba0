#!/usr/bin/env python3
"""Prints the shape of a saved spectrum view as ElementTree reads it: the root, the list, then
per window its section with the names of its children in order, and per trace its element
with its children. The test compares the lines with the key order it expects."""
import sys
import xml.etree.ElementTree as ElementTree


def main(path):
    root = ElementTree.parse(path).getroot()
    print("root", root.tag)
    for plots in root:
        print("list", plots.tag)
        for section in plots:
            print("section", section.tag, *[key.tag for key in section])
            for trace in section.iterfind("TraceSettings/*"):
                print("trace", trace.tag, *[key.tag for key in trace])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

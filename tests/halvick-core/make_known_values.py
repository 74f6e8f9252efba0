#!/usr/bin/env python3
"""Prints the known-values table of KnownValuesTest.cpp from a data file, computed apart from
the C++ code: the calculator's formulas in Python floats, halves rounded to even (Python's
round() of the scaled binary value) and the shortest text (repr).

  make_known_values.py DATAFILE
"""
import math
import sys

FACTOR = 75.39822368615496
CASES = [(f, length) for f in (100.0, 400.0, 1000.0) for length in (100.0, 1000.0)]


def read_products(path):
    items = bytes(255 - b for b in open(path, "rb").read()).decode("cp1252").split("!")
    return [(items[s], [float(x) for x in items[s + 1:s + 8]]) for s in range(0, len(items) - 1, 8)]


def text(value, decimals):
    scale = 10.0 ** decimals
    shown = repr(round(value * scale) / scale)
    return shown[:-2] if shown.endswith(".0") else shown


def results(k, f, length):
    k1, k2, k3, k4, k5, k6, k7 = k
    a100ft = k1 * math.sqrt(f) + k2 * f
    atotal = length / 100 * a100ft
    g = math.log(k5 / k6)
    x = 10 ** (((k7 - 20) * 0.0018 + 1) * a100ft / 100 / 10)
    power = ((k7 - k4) * (k3 * FACTOR)) / ((x - 1) * g) / 1000
    a100m = 100 / 30.48 * a100ft
    efficiency = 100 / 10 ** (atotal / 10)
    return [text(a100ft, 3), text(a100m, 3), text(atotal, 2), text(power, 2), text(efficiency, 1)]


for name, k in read_products(sys.argv[1]):
    for f, length in CASES:
        shown = ", ".join(f'"{t}"' for t in results(k, f, length))
        print(f'    {{"{name}", {f:g}, {length:g}, {{{shown}}}}},')

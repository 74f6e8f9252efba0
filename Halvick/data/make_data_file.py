#!/usr/bin/env python3
"""Makes the calculator's data file and its pointer file.

  make_data_file.py catalogue SOURCE OUTDIR   the coefficients of every cable type in SOURCE
                                              (catalogue.ini), written as OUTDIR/<data file>
                                              and the pointer file OUTDIR/defdat32.hvkd
  make_data_file.py items OUTFILE ITEM...     a data file holding exactly the given items
                                              (for test fixtures: any count, any text)

A data file is its items joined by "!", encoded as Windows-1252, every byte stored as 255 - b.
"""
import configparser
import math
import sys
from pathlib import Path

POINTER_FILE = "defdat32.hvkd"
MM_PER_INCH = 25.4


def write_data_file(path, items):
    plain = "!".join(items).encode("cp1252")
    Path(path).write_bytes(bytes(255 - b for b in plain))


def number_text(value):
    # Six significant digits, read back by the calculator in the C locale.
    return format(value, ".6g")


def cable_coefficients(cable, material, catalogue):
    d = float(cable["inner_mm"]) / MM_PER_INCH
    D = float(cable["dielectric_mm"]) / MM_PER_INCH
    er = float(material["permittivity"])
    z0 = 138.0 / math.sqrt(er) * math.log10(D / d)
    nominal = float(cable["nominal_ohm"])
    if abs(z0 - nominal) > 0.1 * nominal:
        raise ValueError(f"geometry gives {z0:.1f} ohm, not {nominal:g}")
    k1 = 0.433 * (1.0 / d + 1.0 / D) / z0 * float(cable["braid_factor"])
    k2 = 2.78 * math.sqrt(er) * float(material["loss_tangent"])
    k3 = float(material["thermal_conductivity"]) * float(catalogue["heat_path_factor"])
    k4 = float(catalogue["ambient_c"])
    k7 = float(material["max_conductor_c"])
    return [k1, k2, k3, k4, D, d, k7]


def make_catalogue(source, outdir):
    config = configparser.ConfigParser(interpolation=None)
    config.optionxform = str
    if not config.read(source, encoding="utf-8"):
        raise OSError(f"cannot read {source}")
    catalogue = config["catalogue"]
    items = []
    for section in config.sections():
        if not section.startswith("cable:"):
            continue
        name = section[len("cable:"):]
        cable = config[section]
        material = config["material:" + cable["dielectric"]]
        try:
            coefficients = cable_coefficients(cable, material, catalogue)
        except (KeyError, ValueError) as error:
            raise ValueError(f"{name}: {error}") from error
        items.append(name)
        items.extend(number_text(k) for k in coefficients)
    items.append(catalogue["date"])
    outdir = Path(outdir)
    outdir.mkdir(parents=True, exist_ok=True)
    data_name = catalogue["data_file"]
    write_data_file(outdir / data_name, items)
    (outdir / POINTER_FILE).write_text(data_name + "\n", encoding="ascii")


def main(argv):
    if len(argv) >= 4 and argv[1] == "catalogue":
        make_catalogue(argv[2], argv[3])
    elif len(argv) >= 3 and argv[1] == "items":
        write_data_file(argv[2], argv[3:])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, ValueError, KeyError, UnicodeEncodeError) as error:
        sys.stderr.write(f"make_data_file.py: {error}\n")
        sys.exit(1)

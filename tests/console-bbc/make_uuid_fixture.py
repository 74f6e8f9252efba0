#!/usr/bin/env python3
"""Writes fixtures/uuids.txt: random ids as Python's uuid module writes them, one a line:
the canonical text and the 16 bytes of its little-endian form (bytes_le) in hexadecimal."""
import pathlib
import uuid

lines = ["# text bytes_le (made by make_uuid_fixture.py)"]
for _ in range(50):
    value = uuid.uuid4()
    lines.append(f"{value} {value.bytes_le.hex()}")
pathlib.Path(__file__).with_name("fixtures").joinpath("uuids.txt").write_text("\n".join(lines) + "\n")

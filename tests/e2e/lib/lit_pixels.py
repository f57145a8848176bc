#!/usr/bin/env python3
"""Checks that a region of a screenshot shows rings in sliding colours.

usage: lit_pixels.py FIRST.ppm SECOND.ppm [X Y W H]
Both screenshots (binary PPM, 8 bits a channel, taken a second apart) must
each hold more than 200 lit pixels inside the region (default: the whole
picture), in other colours the second time: the colours slide in between.
"""
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    at += 1
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at:at + width * height * 3]


def lit(path, region):
    width, height, pixels = read_ppm(path)
    x0, y0, w, h = region or (0, 0, width, height)
    found = []
    for y in range(y0, min(y0 + h, height)):
        row = pixels[(y * width + x0) * 3:(y * width + min(x0 + w, width)) * 3]
        found += [row[i:i + 3] for i in range(0, len(row), 3) if max(row[i:i + 3]) > 0]
    return found


region = tuple(int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else None
first, second = lit(sys.argv[1], region), lit(sys.argv[2], region)
before, after = set(first), set(second)
print(f"lit pixels {len(first)} then {len(second)}, colours {len(before)} then {len(after)},"
      f" {len(after - before)} new")
sys.exit(0 if min(len(first), len(second)) > 200 and after != before else 1)

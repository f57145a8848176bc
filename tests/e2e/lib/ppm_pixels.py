#!/usr/bin/env python3
"""Reads screenshots (binary PPM, 8 bits a channel) for the end-to-end tests.

usage: ppm_pixels.py lit FILE [X Y W H]      lit pixels in a region
       ppm_pixels.py colours FILE [X Y W H]  distinct lit colours there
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


def lit_pixels(path, region):
    width, height, pixels = read_ppm(path)
    x0, y0, w, h = region or (0, 0, width, height)
    found = []
    for y in range(max(y0, 0), min(y0 + h, height)):
        row = pixels[(y * width + max(x0, 0)) * 3:(y * width + min(x0 + w, width)) * 3]
        found += [row[i:i + 3] for i in range(0, len(row), 3) if max(row[i:i + 3]) > 0]
    return found


if __name__ == "__main__":
    what, path = sys.argv[1], sys.argv[2]
    region = tuple(int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else None
    found = lit_pixels(path, region)
    print(len(found) if what == "lit" else len(set(found)))

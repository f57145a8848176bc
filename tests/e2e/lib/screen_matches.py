#!/usr/bin/env python3
"""Compares a screenshot with a full conversion of the emulated screen.

usage: screen_matches.py SCREEN.png SHOT.ppm
SCREEN.png is the emulated screen at its own resolution (8-bit RGB, as the
programs' SPIN_SHOTS write it); SHOT.ppm the output. The expected output is
worked out here: the largest centred 4:3 area, each pixel the source pixel
at floor(offset * source / area), black margins. Exits 0 when every pixel
is equal, else prints the first differences.
"""
import struct
import sys
import zlib

from ppm_pixels import read_ppm


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 2 and interlace == 0, "expected 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, prior = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up, corner = prior[i], prior[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        prior = line
    return width, height, b"".join(rows)


def main():
    sw, sh, source = read_png(sys.argv[1])
    width, height, shot = read_ppm(sys.argv[2])
    aw = min(width, height * 4 // 3)
    ah = min(height, aw * 3 // 4)
    ax, ay = (width - aw) // 2, (height - ah) // 2
    wrong = 0
    for y in range(height):
        for x in range(width):
            if ax <= x < ax + aw and ay <= y < ay + ah:
                s = (((y - ay) * sh // ah) * sw + (x - ax) * sw // aw) * 3
                want = source[s:s + 3]
            else:
                want = b"\0\0\0"
            got = shot[(y * width + x) * 3:(y * width + x) * 3 + 3]
            if got != want:
                if wrong < 5:
                    print(f"at {x},{y}: {tuple(got)} shown, {tuple(want)} expected")
                wrong += 1
    print(f"{wrong} of {width * height} pixels differ")
    sys.exit(1 if wrong else 0)


main()

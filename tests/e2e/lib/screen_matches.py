#!/usr/bin/env python3
"""Compares a screenshot with a full conversion of the emulated screen.

usage: screen_matches.py [--scale whole|sharp|smooth] SCREEN.png SHOT.ppm
SCREEN.png is the emulated screen at its own resolution (8-bit RGB, as the
programs' SPIN_SHOTS write it); SHOT.ppm the output. The expected output is
worked out here, in floating point, in the scale mode (default sharp):
sharp fills the largest centred 4:3 area, each output pixel the mix of the
source pixels it covers, weighted by how much of it each covers; whole
does the same on the largest whole multiple of the source that fits (so
each source pixel is a square of one colour); smooth fills the 4:3 area,
each output pixel mixed from the two source pixels around its centre on
each axis. Black margins. Exits 0 when every pixel is within 2 levels a
channel of that (the program rounds shares to 256ths), else prints the
first differences.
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


def letterbox(width, height):
    aw = min(width, height * 4 // 3)
    ah = min(height, aw * 3 // 4)
    return (width - aw) // 2, (height - ah) // 2, aw, ah


def area_of(mode, width, height, sw, sh):
    if mode == "whole":
        factor = min(width // sw, height // 480)
        if factor >= 1:
            aw, ah = sw * factor, 480 * factor
            return (width - aw) // 2, (height - ah) // 2, aw, ah
    return letterbox(width, height)


def taps(mode, source, out):
    """For each output position, [(source position, weight)] summing to 1."""
    result = []
    for j in range(out):
        if mode == "smooth":
            centre = (j + 0.5) * source / out - 0.5
            if centre <= 0:
                result.append(((0, 1.0),))
            elif centre >= source - 1:
                result.append(((source - 1, 1.0),))
            else:
                left = int(centre)
                rest = centre - left
                result.append(((left, 1.0 - rest), (left + 1, rest)))
        else:
            begin, end = j * source / out, (j + 1) * source / out
            weights, s = [], int(begin)
            while s < end and s < source:
                cover = min(end, s + 1) - max(begin, s)
                if cover > 1e-12:
                    weights.append((s, cover * out / source))
                s += 1
            result.append(tuple(weights))
    return result


def expected_rows(mode, source, sw, sh, width, height):
    ax, ay, aw, ah = area_of(mode, width, height, sw, sh)
    columns, rows = taps(mode, sw, aw), taps(mode, sh, ah)
    black = [0.0] * (width * 3)
    mixed_rows, out_rows = {}, {}
    for y in range(height):
        if not ay <= y < ay + ah:
            yield black
            continue
        key = rows[y - ay]
        if key not in out_rows:
            mixed = [0.0] * (sw * 3)
            for t, weight in key:
                line = source[t * sw * 3:(t + 1) * sw * 3]
                for i in range(sw * 3):
                    mixed[i] += weight * line[i]
            row = [0.0] * (width * 3)
            for x in range(aw):
                r = g = b = 0.0
                for s, weight in columns[x]:
                    r += weight * mixed[s * 3]
                    g += weight * mixed[s * 3 + 1]
                    b += weight * mixed[s * 3 + 2]
                at = (ax + x) * 3
                row[at], row[at + 1], row[at + 2] = r, g, b
            out_rows[key] = row
        yield out_rows[key]


def main():
    arguments = sys.argv[1:]
    mode = "sharp"
    if arguments[:1] == ["--scale"]:
        mode, arguments = arguments[1], arguments[2:]
    sw, sh, source = read_png(arguments[0])
    width, height, shot = read_ppm(arguments[1])
    wrong = 0
    for y, want in enumerate(expected_rows(mode, source, sw, sh, width, height)):
        line = shot[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            got = line[x * 3:x * 3 + 3]
            if any(abs(got[c] - want[x * 3 + c]) > 2 for c in range(3)):
                if wrong < 5:
                    expected = tuple(round(v) for v in want[x * 3:x * 3 + 3])
                    print(f"at {x},{y}: {tuple(got)} shown, {expected} expected")
                wrong += 1
    print(f"{wrong} of {width * height} pixels differ ({mode})")
    sys.exit(1 if wrong else 0)


main()

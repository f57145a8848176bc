#!/usr/bin/env python3
"""Checks that a region of a screenshot shows rings in sliding colours.

usage: lit_pixels.py FIRST.ppm SECOND.ppm [X Y W H]
Both screenshots (binary PPM, 8 bits a channel, taken a second apart) must
each hold more than 200 lit pixels inside the region (default: the whole
picture), in other colours the second time: the colours slide in between.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ppm_pixels import lit_pixels  # noqa: E402

region = tuple(int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else None
first, second = lit_pixels(sys.argv[1], region), lit_pixels(sys.argv[2], region)
before, after = set(first), set(second)
print(f"lit pixels {len(first)} then {len(second)}, colours {len(before)} then {len(after)},"
      f" {len(after - before)} new")
sys.exit(0 if min(len(first), len(second)) > 200 and after != before else 1)

#!/usr/bin/env python3
"""Whether the pointer shows on the X display: prints the number of pixels
of the current cursor image that are not fully transparent (0: hidden).

usage: cursor_visible.py
"""
import ctypes
import sys

from xlib import open_display


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


fixes = ctypes.CDLL("libXfixes.so.3")
fixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

display = open_display()
image = fixes.XFixesGetCursorImage(display)
if not image:
    sys.exit("no cursor image")
cursor = image.contents
# Each pixel is 32-bit ARGB in an unsigned long.
print(sum(1 for i in range(cursor.width * cursor.height) if cursor.pixels[i] >> 24 & 0xFF))

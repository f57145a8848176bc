#!/usr/bin/env python3
"""A bare X window that draws nothing itself, for the preview tests.

usage: bare_x_window.py WIDTH HEIGHT
Prints the window's id in hex, then reads commands from standard input, one
a line: "size W H" resizes the window, "destroy" destroys it (and ends).
"""
import sys

from xlib import open_display, x11

display = open_display()
width, height = int(sys.argv[1]), int(sys.argv[2])
# White: whatever is drawn in it is not the window's own background.
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, width, height,
                                 0, 0, 0xFFFFFF)
x11.XMapWindow(display, window)
x11.XSync(display, 0)
print(hex(window), flush=True)
for line in sys.stdin:
    words = line.split()
    if words[:1] == ["size"]:
        x11.XResizeWindow(display, window, int(words[1]), int(words[2]))
        x11.XSync(display, 0)
    elif words[:1] == ["destroy"]:
        x11.XDestroyWindow(display, window)
        x11.XSync(display, 0)
        break
    print("done", flush=True)

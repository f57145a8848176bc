#!/usr/bin/env python3
"""Prints the id (in decimal) of the top-most child of the root window,
mapped or not: the last in the server's stacking order."""
import ctypes

from xlib import open_display, x11

display = open_display()
root, parent = ctypes.c_ulong(), ctypes.c_ulong()
children = ctypes.POINTER(ctypes.c_ulong)()
count = ctypes.c_uint()
x11.XQueryTree(display, x11.XDefaultRootWindow(display), ctypes.byref(root), ctypes.byref(parent),
               ctypes.byref(children), ctypes.byref(count))
print(children[count.value - 1] if count.value else 0)
if children:
    x11.XFree(children)

#!/usr/bin/env python3
"""Another client that holds the X keyboard for a while, then takes the
focus for a window of its own: keys reach a program started meanwhile only
if it grabs the keyboard once the grab here ends.

usage: keyboard_holder.py SECONDS
Prints "held" once it holds the keyboard and "released" once it let go and
took the focus; then waits until it is ended.
"""
import sys
import time

from xlib import open_display, x11

GRAB_MODE_ASYNC, GRAB_SUCCESS, REVERT_TO_PARENT, CURRENT_TIME = 1, 0, 2, 0
display = open_display()
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 100, 100,
                                 0, 0, 0xFFFFFF)
x11.XMapRaised(display, window)
x11.XSync(display, 0)
# The grab needs a viewable window: a window manager may map it later.
for _ in range(100):
    if x11.XGrabKeyboard(display, window, 1, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC,
                         CURRENT_TIME) == GRAB_SUCCESS:
        break
    time.sleep(0.05)
else:
    sys.exit("cannot grab the keyboard")
print("held", flush=True)
time.sleep(float(sys.argv[1]))
x11.XUngrabKeyboard(display, CURRENT_TIME)
x11.XSetInputFocus(display, window, REVERT_TO_PARENT, CURRENT_TIME)
x11.XSync(display, 0)
print("released", flush=True)
while True:
    time.sleep(60)

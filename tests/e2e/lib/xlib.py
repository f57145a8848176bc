"""The few Xlib calls the test helpers make, through ctypes (no binding
package needed), and the display they make them on."""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
_display, _window = ctypes.c_void_p, ctypes.c_ulong
x11.XOpenDisplay.restype = _display
x11.XDefaultRootWindow.restype = _window
x11.XCreateSimpleWindow.restype = _window
for _name, _args in [
        ("XOpenDisplay", [ctypes.c_char_p]),
        ("XDefaultRootWindow", [_display]),
        ("XCreateSimpleWindow", [_display, _window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                 ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]),
        ("XMapWindow", [_display, _window]),
        ("XMapRaised", [_display, _window]),
        ("XDestroyWindow", [_display, _window]),
        ("XResizeWindow", [_display, _window, ctypes.c_uint, ctypes.c_uint]),
        ("XGrabKeyboard", [_display, _window, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                           ctypes.c_ulong]),
        ("XUngrabKeyboard", [_display, ctypes.c_ulong]),
        ("XSetInputFocus", [_display, _window, ctypes.c_int, ctypes.c_ulong]),
        ("XQueryTree", [_display, _window, ctypes.POINTER(_window), ctypes.POINTER(_window),
                        ctypes.POINTER(ctypes.POINTER(_window)), ctypes.POINTER(ctypes.c_uint)]),
        ("XFree", [ctypes.c_void_p]),
        ("XSync", [_display, ctypes.c_int])]:
    getattr(x11, _name).argtypes = _args


def open_display():
    """The display of $DISPLAY; ends the script with a message without one."""
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    return display

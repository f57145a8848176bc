#!/usr/bin/env python3
"""Runs a command as its parent would and signals it, as the saver daemon does.

usage: signal_parent.py SIGNALS DELAY COMMAND...
SIGNALS is one or more names joined by commas (TERM or TERM,TERM,TERM),
sent 0.05 s apart after DELAY seconds. Prints the return code as Python's
subprocess sees it (-15: ended by SIGTERM, 143: exited with status 143).
Signals a shell would ignore in a background job start with their default.
"""
import signal
import subprocess
import sys
import time

names, delay, command = sys.argv[1].split(","), float(sys.argv[2]), sys.argv[3:]


def defaults():
    for number in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)


process = subprocess.Popen(command, preexec_fn=defaults)
time.sleep(delay)
if process.poll() is not None:
    sys.exit(f"ended before the signal, with {process.returncode}")
for name in names:
    if process.poll() is None:
        process.send_signal(getattr(signal, "SIG" + name))
    time.sleep(0.05)
try:
    print(process.wait(timeout=30))
except subprocess.TimeoutExpired:
    process.kill()
    sys.exit("did not end within 30 s of the signal")

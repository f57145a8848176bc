#!/usr/bin/env bash
# The terminal host on a pseudo-terminal of its own: every signal that
# ends it leaves the user's screen and keys as they were, removes the
# unfinished outputs and ends with that signal; Ctrl+Z's signal puts the terminal back while stopped and
# sets it up again on going on; a terminal of 65535 x 65535 cells is drawn
# in a bounded part, without running out of memory; outputs that cannot
# be written end the run with status 1.
set -u
build="${1:?usage: terminal_signals.sh BUILD_DIR}"
exec python3 - "$(cd "$build" && pwd)/spinsong" <<'PYTHON'
import fcntl, os, re, select, shutil, signal, struct, subprocess, sys, tempfile, termios
import threading, time

program = sys.argv[1]
ENTER, LEAVE = b"\x1b[?1049h", b"\x1b[?1049l"
failures = []


class Run:
    """spinsong -i on the terminal host, on a pseudo-terminal of given size."""

    def __init__(self, rows=24, columns=80, **settings):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.user_mode = termios.tcgetattr(self.slave)
        env = dict(os.environ, SPIN_HOST="terminal", SPIN_SOUND="0", **settings)
        # A process group of its own whose parent is in this session, so
        # that a stop signal does stop it.
        self.process = subprocess.Popen([program, "-i"], stdin=self.slave, stdout=self.slave,
                                        stderr=self.slave, env=env, process_group=0)
        self.output = bytearray()
        self.lock = threading.Lock()
        self.done = False
        self.reader = threading.Thread(target=self.drain, daemon=True)
        self.reader.start()

    def drain(self):
        while not self.done:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(self.master, 1 << 16)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.output += data

    def settled(self):
        """What the terminal showed, once nothing more came for a while."""
        size, quiet_since = -1, time.time()
        while time.time() - quiet_since < 0.3:
            if len(self.seen()) != size:
                size, quiet_since = len(self.seen()), time.time()
            time.sleep(0.02)
        return self.seen()

    def seen(self):
        with self.lock:
            return bytes(self.output)

    def wait_for(self, condition, what, seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            if condition():
                return True
            time.sleep(0.02)
        failures.append(f"{self.name}: {what} did not come")
        return False

    def mode_is_the_users(self):
        return termios.tcgetattr(self.slave)[3] == self.user_mode[3]

    def finish(self):
        try:
            self.process.kill()
        except ProcessLookupError:
            pass
        self.process.wait()
        self.done = True
        self.reader.join()
        os.close(self.slave)
        os.close(self.master)


def check(run, condition, what):
    if not condition:
        failures.append(f"{run.name}: {what}")


for number in (signal.SIGQUIT, signal.SIGUSR1, signal.SIGALRM, signal.SIGPIPE, signal.SIGXCPU):
    outputs = tempfile.mkdtemp()
    run = Run(SPIN_VIDEO=os.path.join(outputs, "t.mp4"), SPIN_WAV=os.path.join(outputs, "t.wav"))
    run.name = signal.Signals(number).name
    if run.wait_for(lambda: ENTER in run.seen() and len(run.seen()) > 2000, "the first frame"):
        run.process.send_signal(number)
        try:
            status = run.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            status = None
        check(run, status == -number, f"ended with {status}, not by the signal")
        shown = run.settled()
        check(run, shown.rstrip().endswith(LEAVE), "the alternate screen was not left")
        check(run, b"\x1b[?25h" in shown.split(ENTER)[-1], "the cursor stayed hidden")
        check(run, run.mode_is_the_users(), "echo and line editing were not put back")
        left = [name for name in os.listdir(outputs) if name.startswith(".")]
        check(run, not left, f"temporary files left: {left}")
    run.finish()
    shutil.rmtree(outputs)

# SIGTERM again while a large video is finished: a repeat keeps it, a
# quick third ends at once; either way the terminal is put back and no
# temporary file stays.
for count in (2, 3):
    outputs = tempfile.mkdtemp()
    video = os.path.join(outputs, "t.webm")
    run = Run(SPIN_VIDEO=video, SPIN_VIDEO_SCALE="4")
    run.name = f"SIGTERM x {count}"
    if run.wait_for(lambda: ENTER in run.seen() and len(run.seen()) > 2000, "the first frame"):
        time.sleep(4)
        for _ in range(count):
            run.process.send_signal(signal.SIGTERM)
            time.sleep(0.05)
        try:
            status = run.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            status = None
        check(run, status == -signal.SIGTERM, f"ended with {status}, not by the signal")
        shown = run.settled()
        check(run, shown.rfind(LEAVE) > shown.rfind(ENTER), "the alternate screen was not left")
        check(run, run.mode_is_the_users(), "echo and line editing were not put back")
        left = [name for name in os.listdir(outputs) if name.startswith(".")]
        check(run, not left, f"temporary files left: {left}")
        if count == 2:
            check(run, os.path.getsize(video) > 0 if os.path.exists(video) else False,
                  "the video was lost")
    run.finish()
    shutil.rmtree(outputs)

run = Run()
run.name = "SIGTSTP"
if run.wait_for(lambda: ENTER in run.seen() and len(run.seen()) > 2000, "the first frame"):
    os.kill(run.process.pid, signal.SIGTSTP)
    _, status = os.waitpid(run.process.pid, os.WUNTRACED)
    check(run, os.WIFSTOPPED(status), "was not stopped")
    shown = run.settled()
    stopped_at = len(shown)
    check(run, shown.rstrip().endswith(LEAVE), "the alternate screen was not left while stopped")
    check(run, run.mode_is_the_users(), "the user's terminal mode was not back while stopped")
    os.kill(run.process.pid, signal.SIGCONT)
    if run.wait_for(lambda: ENTER in run.seen()[stopped_at:] and
                    len(run.seen()) > stopped_at + 2000, "the redrawn screen after SIGCONT"):
        check(run, not run.mode_is_the_users(), "raw keys were not set up again")
        os.write(run.master, b"x")
        try:
            status = run.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            status = None
        check(run, status == 0, f"a key after going on ended it with {status}")
        check(run, run.mode_is_the_users(), "the terminal was not put back at the end")
run.finish()

run = Run(rows=65535, columns=65535)
run.name = "65535 x 65535"
if run.wait_for(lambda: len(run.seen()) > 100000, "a drawn frame", seconds=30):
    os.write(run.master, b"x")
    try:
        status = run.process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        status = None
    check(run, status == 0, f"ended with {status}")
    shown = run.settled()
    check(run, shown.rfind(LEAVE) > shown.rfind(ENTER), "the alternate screen was not left")
    # Cursor moves stay within the bounded grid.
    rows = [int(m) for m in re.findall(rb"\x1b\[(\d+);\d+H", shown)]
    check(run, rows and max(rows) <= 512, f"drew down to row {max(rows) if rows else None}")
run.finish()

# Outputs that cannot be written: refused before the screen is touched,
# or said once the terminal is back, with status 1 either way.
run = Run(SPIN_WAV="/nonexistent/a.wav")
run.name = "unwritable SPIN_WAV"
try:
    status = run.process.wait(timeout=10)
except subprocess.TimeoutExpired:
    status = None
shown = run.settled()
check(run, status == 1, f"ended with {status}")
check(run, ENTER not in shown, "the screen was set up all the same")
check(run, b'spinsong: SPIN_WAV: cannot create "/nonexistent/a.wav"' in shown, "no message")
run.finish()

folder = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"spin-full-{os.getpid()}")
os.makedirs(folder, exist_ok=True)
full = os.path.join(folder, "full.png")
if not os.path.islink(full):
    os.symlink("/dev/full", full)
run = Run(SPIN_SHOTS=f"end={full}")
run.name = "end shot on a full disk"
if run.wait_for(lambda: ENTER in run.seen() and len(run.seen()) > 2000, "the first frame"):
    os.write(run.master, b"x")
    try:
        status = run.process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        status = None
    check(run, status == 1, f"ended with {status}")
    check(run, b"spinsong: SPIN_SHOTS: cannot write" in run.settled(), "no message")
run.finish()
os.remove(full)
os.rmdir(folder)

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
PYTHON

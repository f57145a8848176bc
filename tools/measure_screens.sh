#!/usr/bin/env bash
# Measures what showing a program costs at the screen sizes people have, on
# each way of showing it, beside a saver of the X11 saver collection (qix)
# and beside the floor of putting the whole 4:3 area once a picture; prints
# a markdown table.
#
# For each size: a virtual X server (Xvfb) of that size at depth 24, and the
# collection's daemon on it. Each case runs for SECONDS after two seconds of
# start-up, with the sound off and 60 pictures a second; its cost is the
# CPU of the program plus the X server in % of one core (/proc/PID/stat,
# user + system). The cases take turns in rounds and each cell is the
# median of the rounds.
#   full    SPIN_HOST=fullscreen; qix on the root window
#   own     a full-screen override-redirect window without backing store,
#           given with --root and XSCREENSAVER_WINDOW (as the daemon does)
#   daemon  the daemon's own window (it has backing store Always)
#   floor   a minimal Xlib program: a shared-memory put of an image the
#           size of the 4:3 area, whole, 60 times a second, into the own
#           kind of window
#   points  with -p N: the least a picture of N lit points whose colours
#           all change can cost: the same program fills N scattered squares
#           of one source pixel's size at the area's scale, in 16 colours
#           that change every picture, one request a colour
#
# Usage: tools/measure_screens.sh [-t SECONDS] [-r ROUNDS] [-S "WxH ..."]
#                                 [-y "SAVER ARGS"] [-k KEYS] [-p POINTS]
#                                 PROGRAM [ARGUMENTS...]
#   -t  seconds measured per case (default 10)
#   -r  rounds (default 3)
#   -S  sizes (default the seven of the README)
#   -y  the saver beside it, of /usr/libexec/xscreensaver (default "qix")
#   -k  keys pressed at the start of the full screen (X key names as xdotool
#       takes them); the other ways get no keys
#   -p  also measure the points floor for that many points (spinsong -i
#       shows about 1,500 to 4,500)
# Examples: tools/measure_screens.sh -t 5 -S "1920x1080 3840x2160" build/spinsong -i
#           tools/measure_screens.sh -k "equal s s s s s s s" build/spinkeys -i
set -euo pipefail

seconds=10
rounds=3
sizes="1366x768 1440x900 1920x1080 1920x1200 2256x1504 2560x1440 3840x2160"
yardstick="qix"
keys=""
points=0
while getopts "t:r:S:y:k:p:" option; do
  case $option in
    k) keys=$OPTARG ;;
    p) points=$OPTARG ;;
    t) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    S) sizes=$OPTARG ;;
    y) yardstick=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || {
  sed -n '2,37p' "$0"
  exit 2
}
program=$(realpath "$1")
shift
arguments=("$@")
[ -x "$program" ] || {
  echo "not a program: $program" >&2
  exit 2
}
here=$(cd "$(dirname "$0")/.." && pwd)
# The floor program is built with the compiler and X11 headers of the build.
bash "$here/tools/install_deps.sh" measure daemon build
saver_dir=/usr/libexec/xscreensaver
read -r -a saver <<<"$yardstick"
[ -x "$saver_dir/${saver[0]}" ] || {
  echo "$saver_dir/${saver[0]} is missing" >&2
  exit 1
}

work=$(mktemp -d)
chmod 755 "$work"
# shellcheck source-path=SCRIPTDIR/..
# shellcheck source=tests/e2e/lib/x_session.sh
. "$here/tests/e2e/lib/x_session.sh"

# The daemon refuses to run as root: it runs as a user of its own then.
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=spin-measure
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /bin/sh "$user"
fi
as_user() { if [ "$(id -u)" -eq 0 ]; then runuser -u "$user" -- "$@"; else "$@"; fi; }
mkdir -p "$work/home"
[ "$(id -u)" -eq 0 ] && chown "$user" "$work/home"
user_env=(env -i HOME="$work/home" PATH=/usr/bin:/bin SPIN_SOUND=0 SPIN_FPS=60)

# The own window and the floor, in one small Xlib program.
cat >"$work/xput.c" <<'C'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

/* xput window: a full-screen override-redirect window, its id printed,
   kept until standard input ends. xput floor FPS: the same window, and the
   4:3 area put whole FPS times a second until killed. xput points FPS N:
   N scattered squares of a source pixel's size filled instead, in 16
   colours that change every picture. */
/* Once the server has done the picture's requests: the next picture's
   time, FPS a second. */
static void wait_next(Display* d, struct timespec* next, int fps) {
  XSync(d, False);
  next->tv_nsec += 1000000000L / fps;
  if (next->tv_nsec >= 1000000000L) {
    next->tv_nsec -= 1000000000L;
    ++next->tv_sec;
  }
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, next, NULL);
}

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(NULL);
  if (!d || argc < 2) return 1;
  int s = DefaultScreen(d);
  int w = DisplayWidth(d, s), h = DisplayHeight(d, s);
  XSetWindowAttributes a;
  a.override_redirect = True;
  a.backing_store = NotUseful;
  a.background_pixel = BlackPixel(d, s);
  Window win = XCreateWindow(d, RootWindow(d, s), 0, 0, w, h, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackingStore | CWBackPixel, &a);
  XMapRaised(d, win);
  XSync(d, False);
  if (strcmp(argv[1], "window") == 0) {
    printf("0x%lx\n", win);
    fflush(stdout);
    while (getchar() != EOF) {}
    return 0;
  }
  int fps = argc > 2 ? atoi(argv[2]) : 60;
  int aw = w < h * 4 / 3 ? w : h * 4 / 3, ah = h < aw * 3 / 4 ? h : aw * 3 / 4;
  struct timespec next;
  if (strcmp(argv[1], "points") == 0) {
    int count = argc > 3 ? atoi(argv[3]) : 3000, side = (aw + 639) / 640;
    XRectangle* squares = malloc(sizeof(XRectangle) * (size_t)count);
    XRectangle* batch = malloc(sizeof(XRectangle) * (size_t)count);
    GC fill = XCreateGC(d, win, 0, NULL);
    srand(1);
    for (int i = 0; i < count; ++i) {
      squares[i].x = (short)((w - aw) / 2 + rand() % (aw - side));
      squares[i].y = (short)((h - ah) / 2 + rand() % (ah - side));
      squares[i].width = squares[i].height = (unsigned short)side;
    }
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (unsigned frame = 0;; ++frame) {
      for (int colour = 0; colour < 16; ++colour) {
        int n = 0;
        for (int i = colour; i < count; i += 16) batch[n++] = squares[i];
        XSetForeground(d, fill, (frame * 16u + (unsigned)colour) * 0x010307u & 0xFFFFFFu);
        XFillRectangles(d, win, fill, batch, n);
      }
      wait_next(d, &next, fps);
    }
  }
  XShmSegmentInfo info;
  XImage* image = XShmCreateImage(d, DefaultVisual(d, s), DefaultDepth(d, s), ZPixmap, NULL,
                                  &info, aw, ah);
  info.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * ah, IPC_CREAT | 0600);
  info.shmaddr = image->data = shmat(info.shmid, NULL, 0);
  info.readOnly = False;
  XShmAttach(d, &info);
  XSync(d, False);
  shmctl(info.shmid, IPC_RMID, NULL);
  GC gc = XCreateGC(d, win, 0, NULL);
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (unsigned frame = 0;; ++frame) {
    memset(image->data, frame & 0xFF, (size_t)image->bytes_per_line * ah);
    XShmPutImage(d, win, gc, image, 0, 0, (w - aw) / 2, (h - ah) / 2, aw, ah, False);
    wait_next(d, &next, fps);
  }
}
C
cc -O2 -o "$work/xput" "$work/xput.c" -lXext -lX11 || fail "cannot build the floor program"

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() {
  local sum=0 p fields
  for p in "$@"; do
    read -r -a fields 2>/dev/null <"/proc/$p/stat" || return 1
    # The fields after the name in parentheses: utime and stime are 14, 15.
    sum=$((sum + fields[13] + fields[14]))
  done
  echo "$sum"
}

# Measures the running process $1 with the X server; sets cost (program +
# server in % of one core) and program_cost.
measure_running() {
  local pid=$1 p0 s0 p1 s1
  sleep 2
  kill -0 "$pid" 2>/dev/null || {
    cost="ended"
    program_cost=""
    return
  }
  # A process that ends while it is measured reads as ended, not as a fault
  # of the whole round.
  if ! p0=$(cpu_ticks "$pid") || ! s0=$(cpu_ticks "$xvfb") || ! sleep "$seconds" ||
    ! p1=$(cpu_ticks "$pid") || ! s1=$(cpu_ticks "$xvfb"); then
    cost="ended"
    program_cost=""
    return
  fi
  cost=$(awk -v t=$((p1 - p0 + s1 - s0)) -v k="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "%.1f", 100 * t / k / s }')
  program_cost=$(awk -v t=$((p1 - p0)) -v k="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "%.1f", 100 * t / k / s }')
}

stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Keeps an own window open (its id in own_window) until close_own_window.
open_own_window() {
  rm -f "$work/hold"
  mkfifo "$work/hold"
  DISPLAY=$display "$work/xput" window <"$work/hold" >"$work/own.id" &
  own_pid=$!
  exec 9>"$work/hold"
  for _ in $(seq 50); do
    [ -s "$work/own.id" ] && break
    sleep 0.1
  done
  own_window=$(head -n 1 "$work/own.id")
}
close_own_window() {
  exec 9>&-
  wait "$own_pid" 2>/dev/null || true
}

# The keys, into the newest window of process $1.
press_keys() {
  local window="" key
  for _ in $(seq 50); do
    window=$(DISPLAY=$display xdotool search --pid "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || return 0
  sleep 1
  DISPLAY=$display xdotool windowfocus "$window" 2>/dev/null || true
  for key in $keys; do
    DISPLAY=$display xdotool key --window "$window" "$key"
    sleep 0.1
  done
}

# The hack the daemon runs, once it runs.
daemon_hack() {
  local path=$1 pid=""
  for _ in $(seq 50); do
    pid=$(pgrep -u "$user" -f "^$path" | head -n 1 || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  echo "$pid"
}

# One case: sets cost, program_cost and rate (pictures a second, where the
# program says).
run_case() {
  local way=$1 subject=$2 pid
  rate=""
  case $subject/$way in
    program/full)
      DISPLAY=$display SPIN_HOST=fullscreen SPIN_SOUND=0 SPIN_FPS=60 SPIN_DEBUG_TIMING=1 \
        "$program" "${arguments[@]}" 2>"$work/program.err" &
      pid=$!
      [ -n "$keys" ] && press_keys "$pid"
      measure_running "$pid"
      memory=$(awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || true)
      stop "$pid"
      rate=$(awk '/^pictures shown/ { printf "%.0f", $3 / $5 }' "$work/program.err")
      ;;
    program/own | saver/own)
      open_own_window
      if [ "$subject" = program ]; then
        DISPLAY=$display XSCREENSAVER_WINDOW=$own_window SPIN_SOUND=0 SPIN_FPS=60 \
          "$program" --root "${arguments[@]}" 2>"$work/program.err" &
      else
        DISPLAY=$display XSCREENSAVER_WINDOW=$own_window "$saver_dir/${saver[0]}" \
          "${saver[@]:1}" -root >/dev/null 2>&1 &
      fi
      pid=$!
      measure_running "$pid"
      stop "$pid"
      close_own_window
      ;;
    saver/full)
      DISPLAY=$display "$saver_dir/${saver[0]}" "${saver[@]:1}" -root >/dev/null 2>&1 &
      pid=$!
      measure_running "$pid"
      stop "$pid"
      ;;
    program/daemon | saver/daemon)
      local number=1 path=$program
      [ "$subject" = saver ] && number=2 path=$saver_dir/${saver[0]}
      as_user "${user_env[@]}" DISPLAY="$display" xscreensaver-command -select "$number" \
        >/dev/null 2>&1
      pid=$(daemon_hack "$path")
      if [ -z "$pid" ]; then
        cost="no hack"
        program_cost=""
      else
        measure_running "$pid"
      fi
      as_user "${user_env[@]}" DISPLAY="$display" xscreensaver-command -deactivate \
        >/dev/null 2>&1
      # A hack the daemon did not end in time is ended here: under set -e
      # the wait's failure would end the whole run.
      if [ -n "$pid" ] && ! wait_gone "$pid" 10; then kill -KILL "$pid" 2>/dev/null || true; fi
      sleep 1
      ;;
    floor/own | points/own)
      if [ "$subject" = floor ]; then
        DISPLAY=$display "$work/xput" floor 60 &
      else
        DISPLAY=$display "$work/xput" points 60 "$points" &
      fi
      pid=$!
      measure_running "$pid"
      stop "$pid"
      ;;
  esac
}

median() { tr ' ' '\n' | grep -E '^[0-9.]+$' | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

cases="program/full program/own program/daemon saver/full saver/own saver/daemon floor/own"
[ "$points" -gt 0 ] && cases+=" points/own"
declare -A costs programs rates memories
for size in $sizes; do
  start_x_server Xvfb -screen 0 "${size}x24"
  xvfb=${tracked[-1]}
  printf 'mode: one\nselected: 0\ntimeout: 8:00:00\nlock: False\nfade: False\nunfade: False\nsplash: False\ndpmsEnabled: False\nprograms: \\\n  "Program" %s --root %s \\n\\\n  "Saver" %s %s --root \\n\\\n\n' \
    "$program" "${arguments[*]}" "$saver_dir/${saver[0]}" "${saver[*]:1}" >"$work/home/.xscreensaver"
  [ "$(id -u)" -eq 0 ] && chown "$user" "$work/home/.xscreensaver"
  as_user "${user_env[@]}" DISPLAY="$display" xscreensaver -no-splash >"$work/daemon.log" 2>&1 &
  track $!
  daemon=$!
  sleep 2
  for round in $(seq "$rounds"); do
    for each in $cases; do
      run_case "${each#*/}" "${each%/*}"
      key="$size $each"
      costs[$key]+=" $cost"
      programs[$key]+=" $program_cost"
      [ -n "$rate" ] && rates[$key]+=" $rate"
      [ "$each" = program/full ] && [ -n "${memory:-}" ] && memories[$key]+=" $memory"
      echo "  $size $each round $round: $cost % (program $program_cost %)${rate:+, $rate pictures/s}" >&2
    done
  done
  kill "$daemon" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$daemon" "$xvfb" 2>/dev/null || true
done

name="$(basename "$program")${arguments[*]:+ ${arguments[*]}}"
echo
echo "$name beside ${saver[*]}, $seconds s a case, median of $rounds rounds; program + X server in % of one core (the program's own share in brackets)"
echo
points_head="" points_rule=""
if [ "$points" -gt 0 ]; then points_head=" floor: $points points filled |" points_rule="---|"; fi
echo "| size | full screen | own window | daemon | ${saver[0]} full / own / daemon | floor: the 4:3 area put whole |$points_head"
echo "|---|---|---|---|---|---|$points_rule"
cell() { echo "$(median <<<"${costs[$1 $2]}") ($(median <<<"${programs[$1 $2]}"))"; }
for size in $sizes; do
  full="$(cell "$size" program/full)"
  [ -n "${rates[$size program/full]:-}" ] && full+=", $(median <<<"${rates[$size program/full]}")/s"
  [ -n "${memories[$size program/full]:-}" ] && full+=", $(median <<<"${memories[$size program/full]}") MB"
  echo "| $size | $full | $(cell "$size" program/own) | $(cell "$size" program/daemon) |" \
    "$(median <<<"${costs[$size saver/full]}") / $(median <<<"${costs[$size saver/own]}") / $(median <<<"${costs[$size saver/daemon]}") |" \
    "$(median <<<"${costs[$size floor/own]}") |${points_head:+ $(median <<<"${costs[$size points/own]}") |}"
done

#!/usr/bin/env bash
# Measures what showing a program costs: runs it on a virtual X display
# (Xvfb) in a window of the given size, or in a tmux terminal of the given
# size, for a number of seconds, and reports the CPU of the program and of
# the X server (a share of one core), the pictures shown per second and the
# resident memory. In a window it then measures a saver of the X11 saver
# collection (when installed) the same way, as a yardstick.
#
# Usage: tools/measure_cpu.sh [-s WIDTHxHEIGHT] [-t SECONDS] [-y "SAVER ARGS"]
#                             [-k "KEYS"] [-T COLUMNSxROWS] PROGRAM [ARGUMENTS...]
#   -s  window size (default 1280x960)
#   -t  seconds measured, after two seconds of start-up (default 20)
#   -y  the yardstick, a saver of /usr/libexec/xscreensaver with its
#       arguments (default "qix --hollow"); "" for none
#   -k  keys pressed once the program runs, before measuring: X key names
#       as xdotool takes them (letters, digits, equal, minus)
#   -T  run in a terminal of that size instead (200x60 in the README)
# The program runs with SPIN_SOUND=0; other SPIN_* settings pass through.
# Examples: tools/measure_cpu.sh build/spinsong -i
#           tools/measure_cpu.sh -k "equal s s s s s s s" build/spinkeys -i
set -euo pipefail

size=1280x960
seconds=20
yardstick="qix --hollow"
terminal=""
keys=""
while getopts "s:t:y:k:T:" option; do
  case $option in
    k) keys=$OPTARG ;;
    s) size=$OPTARG ;;
    t) seconds=$OPTARG ;;
    y) yardstick=$OPTARG ;;
    T) terminal=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,22p' "$0"; exit 2; }
program=$(realpath "$1")
shift
[ -x "$program" ] || { echo "not a program: $program" >&2; exit 2; }
width=${size%x*}
height=${size#*x}
startup=2
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "$terminal" ]; then
  bash "$here/tools/install_deps.sh" measure-terminal
else
  bash "$here/tools/install_deps.sh" measure
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$terminal" ] && tmux -L "measure$$" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

ticks=$(getconf CLK_TCK)
# CPU ticks (user + system, all threads) of a process so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Peak resident memory in MB.
peak_mb() { awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
percent() { awk -v t="$1" -v s="$seconds" -v k="$ticks" 'BEGIN { printf "%.2f", 100 * t / k / s }'; }

# The CPU of process $1 (and of the X server when $2 is set) over the
# measured seconds; sets program_ticks, server_ticks, memory.
measure() {
  local pid=$1 server=${2:-} p0 s0=0
  sleep "$startup"
  if [ ! -e "/proc/$pid/stat" ]; then
    echo "the program ended before it was measured:" >&2
    cat "$work/program.err" >&2 2>/dev/null
    exit 1
  fi
  p0=$(cpu_ticks "$pid")
  [ -n "$server" ] && s0=$(cpu_ticks "$server")
  sleep "$seconds"
  program_ticks=$(($(cpu_ticks "$pid") - p0))
  server_ticks=0
  [ -n "$server" ] && server_ticks=$(($(cpu_ticks "$server") - s0))
  memory=$(peak_mb "$pid")
}

report() {
  local name=$1 frames=$2
  if [ -n "$terminal" ]; then
    printf "%-32s terminal %-9s program %6s %%   pictures/s %6s   memory %4s MB\n" \
      "$name" "$terminal" "$(percent "$program_ticks")" "$frames" "$memory"
  else
    printf "%-32s window %-9s program %6s %%   X server %6s %%   together %6s %%   pictures/s %6s   memory %4s MB\n" \
      "$name" "$size" "$(percent "$program_ticks")" "$(percent "$server_ticks")" \
      "$(percent $((program_ticks + server_ticks)))" "$frames" "$memory"
  fi
}

name="$(basename "$program") $*"

if [ -n "$terminal" ]; then
  columns=${terminal%x*}
  rows=${terminal#*x}
  socket="measure$$"
  tmux -L "$socket" -f /dev/null new-session -d -x "$columns" -y "$rows" \
    "SPIN_SOUND=0 SPIN_HOST=terminal $(printf '%q ' "$program" "$@"); sleep 1"
  pid=""
  for _ in $(seq 50); do
    pid=$(pgrep -n -f "^$program" || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { echo "the program did not start" >&2; exit 1; }
  sleep 1
  for key in $keys; do
    case $key in equal) key="=" ;; minus) key="-" ;; esac
    tmux -L "$socket" send-keys -l "$key"
    sleep 0.1
  done
  measure "$pid"
  kill -TERM "$pid"
  report "$name" "-"
  exit 0
fi

# A display number nobody uses; a screen with room for the window.
display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 "$((width + 64))x$((height + 64))x24" -nolisten tcp \
  >"$work/xvfb.log" 2>&1 &
server=$!
pids+=("$server")
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY=$display

# Gives the newest window of process $1 the measured size.
size_window() {
  local window=""
  for _ in $(seq 50); do
    window=$(xdotool search --pid "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] && xdotool windowsize "$window" "$width" "$height"
  if [ -n "$window" ] && [ -n "$keys" ]; then
    sleep 1
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    for key in $keys; do
      xdotool key "$key"
      sleep 0.1
    done
  fi
}

SPIN_SOUND=0 SPIN_HOST=window SPIN_DEBUG_TIMING=1 "$program" "$@" 2>"$work/program.err" &
pid=$!
pids+=("$pid")
size_window "$pid"
measure "$pid" "$server"
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
# "pictures shown N in T s, ..." over the whole run.
frames=$(awk '/^pictures shown/ { printf "%.1f", $3 / $5 }' "$work/program.err")
report "$name" "${frames:--}"
grep "^pictures shown" "$work/program.err" | sed 's/^/  /'

saver_dir=/usr/libexec/xscreensaver
read -r -a saver <<<"$yardstick"
if [ ${#saver[@]} -eq 0 ]; then
  exit 0
elif [ ! -x "$saver_dir/${saver[0]}" ]; then
  echo "(no yardstick: $saver_dir/${saver[0]} is missing; Debian package xscreensaver-data)"
  exit 0
fi
# Its pictures are counted by the X syncs it makes, one a frame.
cat >"$work/count_syncs.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
static volatile unsigned long* count;
int XSync(void* display, int discard) {
  static int (*real)(void*, int);
  if (!real) real = (int (*)(void*, int))dlsym(RTLD_NEXT, "XSync");
  if (!count) {
    int fd = open(getenv("SYNC_COUNT_FILE"), O_RDWR);
    if (fd >= 0) count = mmap(0, sizeof *count, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (count == MAP_FAILED) count = 0;
  }
  if (count) ++*count;
  return real(display, discard);
}
C
syncs=""
if cc -shared -fPIC -O2 -o "$work/count_syncs.so" "$work/count_syncs.c" -ldl 2>/dev/null; then
  head -c 8 /dev/zero >"$work/syncs"
  syncs=$work/syncs
fi
sync_count() { [ -n "$syncs" ] && od -An -tu8 "$syncs" | tr -d ' ' || echo 0; }
SYNC_COUNT_FILE=$syncs LD_PRELOAD=${syncs:+$work/count_syncs.so} \
  "$saver_dir/${saver[0]}" "${saver[@]:1}" -geometry "${width}x${height}+0+0" \
  >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
keys=""
size_window "$pid"
sleep "$startup"
c0=$(sync_count)
startup=0 measure "$pid" "$server"
c1=$(sync_count)
kill -TERM "$pid"
frames=$(awk -v a="$c0" -v b="$c1" -v s="$seconds" 'BEGIN { if (b > a) printf "%.1f", (b - a) / s; else print "-" }')
report "${saver[*]} (yardstick)" "$frames"

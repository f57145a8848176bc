#!/usr/bin/env bash
# Measures how soon the full screen shows its first picture and how much
# memory it holds: for each size, each program and each run a fresh virtual
# X server (Xvfb, depth 24), bare or with openbox managing it; the program
# runs with SPIN_HOST=fullscreen SPIN_DEBUG_TIMING=1 (which prints the
# first picture's time after start, once the server has drawn it) for two
# seconds and its peak resident memory (VmHWM) is read before SIGTERM ends
# it. The time from launch is when that line arrived, from just before the
# program was started (its loading and linking included). Prints one line
# per run and a markdown table of the ranges.
#
# Usage: tools/measure_first_picture.sh [-r RUNS] [-S "WxH ..."] [-w "bare openbox"]
#                                       PROGRAM... [-- ARGUMENTS]
#   -r  runs of each case (default 3)
#   -S  sizes (default "3840x2160 1920x1080")
#   -w  window managers: bare (none) and/or openbox (default both)
# Example: tools/measure_first_picture.sh build/spinsong build/spinpace build/spinkeys -- -i
set -euo pipefail

runs=3
sizes="3840x2160 1920x1080"
managers="bare openbox"
while getopts "r:S:w:" option; do
  case $option in
    r) runs=$OPTARG ;;
    S) sizes=$OPTARG ;;
    w) managers=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
programs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  programs+=("$(realpath "$1")")
  shift
done
[ $# -gt 0 ] && shift
arguments=("$@")
[ ${#programs[@]} -ge 1 ] || {
  sed -n '2,17p' "$0"
  exit 2
}

here=$(cd "$(dirname "$0")/.." && pwd)
# Xvfb (measure), openbox and xprop (daemon).
bash "$here/tools/install_deps.sh" measure daemon

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb of size $1 on a display it picks; sets display and xvfb_pid.
start_xvfb() {
  : >"$work/number"
  Xvfb -screen 0 "$1x24" -displayfd 3 3>"$work/number" -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  for _ in $(seq 100); do
    if grep -q '^[0-9][0-9]*$' "$work/number" 2>/dev/null; then
      display=":$(head -n 1 "$work/number")"
      return
    fi
    sleep 0.05
  done
  echo "no Xvfb came up" >&2
  exit 1
}

# openbox on the display; returns once it has claimed the screen.
start_openbox() {
  DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
  manager_pid=$!
  pids+=("$manager_pid")
  for _ in $(seq 100); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      return
    sleep 0.05
  done
  echo "openbox did not start" >&2
  exit 1
}

: >"$work/results"
for size in $sizes; do
  for manager in $managers; do
    for program in "${programs[@]}"; do
      name=$(basename "$program")
      for run in $(seq "$runs"); do
        start_xvfb "$size"
        manager_pid=""
        [ "$manager" = openbox ] && start_openbox
        # Each line of the program's standard error with the time it came.
        rm -f "$work/err.fifo"
        mkfifo "$work/err.fifo"
        while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done \
          <"$work/err.fifo" >"$work/run.err" &
        reader_pid=$!
        launched=$EPOCHREALTIME
        DISPLAY=$display SPIN_HOST=fullscreen SPIN_DEBUG_TIMING=1 SPIN_SOUND=0 \
          "$program" "${arguments[@]}" >/dev/null 2>"$work/err.fifo" &
        run_pid=$!
        sleep 2
        peak=$(awk '/^VmHWM/ {print $2}' "/proc/$run_pid/status" 2>/dev/null || echo 0)
        kill -TERM "$run_pid" 2>/dev/null || true
        wait "$run_pid" 2>/dev/null || true
        wait "$reader_pid" 2>/dev/null || true
        # The times in seconds, whatever the locale's decimal sign.
        read -r first from_launch < <(awk -v launched="${launched/,/.}" '
          /first picture shown/ && !done {
            at = $1; sub(",", ".", at)
            for (i = 1; i <= NF; i++) if ($i == "shown") shown = $(i + 1)
            printf "%s %.1f\n", shown, (at - launched) * 1000; done = 1 }
          END { if (!done) print "none none" }' "$work/run.err")
        echo "$size $manager $name run $run: first picture $first ms after start," \
          "$from_launch ms after launch, peak resident $((peak / 1024)) MB"
        echo "$size $manager $name $first $from_launch $((peak / 1024))" >>"$work/results"
        [ -n "$manager_pid" ] && { kill "$manager_pid" 2>/dev/null || true; wait "$manager_pid" 2>/dev/null || true; }
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
      done
    done
  done
done

echo
echo "| size | window manager | program | first picture after start (ms) | after launch (ms) | peak resident (MB) |"
echo "|---|---|---|---|---|---|"
awk '
  { key = $1 " | " $2 " | " $3
    if (!(key in seen)) { order[n++] = key; seen[key] = 1
      for (c = 4; c <= 6; c++) lo[key, c] = hi[key, c] = $c }
    for (c = 4; c <= 6; c++) {
      if ($c + 0 < lo[key, c] + 0) lo[key, c] = $c
      if ($c + 0 > hi[key, c] + 0) hi[key, c] = $c } }
  END { for (i = 0; i < n; i++) { k = order[i]
          printf "| %s | %s-%s | %s-%s | %s-%s |\n", k, lo[k, 4], hi[k, 4], lo[k, 5], hi[k, 5],
            lo[k, 6], hi[k, 6] } }
' "$work/results"

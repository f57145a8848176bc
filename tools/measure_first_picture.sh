#!/usr/bin/env bash
# Measures how soon the full screen shows its first picture and how much
# memory it holds: for each size, each program and each run a fresh virtual
# X server (Xvfb, depth 24), bare or with openbox managing it; the program
# runs with SPIN_HOST=fullscreen SPIN_DEBUG_TIMING=1 (which prints the
# first picture's time after start) for two seconds and its peak resident
# memory (VmHWM) is read before SIGTERM ends it. Prints one line per run
# and a markdown table of the ranges.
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
  sed -n '2,15p' "$0"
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
        DISPLAY=$display SPIN_HOST=fullscreen SPIN_DEBUG_TIMING=1 SPIN_SOUND=0 \
          "$program" "${arguments[@]}" >/dev/null 2>"$work/run.err" &
        run_pid=$!
        sleep 2
        peak=$(awk '/^VmHWM/ {print $2}' "/proc/$run_pid/status" 2>/dev/null || echo 0)
        kill -TERM "$run_pid" 2>/dev/null || true
        wait "$run_pid" 2>/dev/null || true
        first=$(sed -n 's/.*first picture shown \([0-9.]*\) ms.*/\1/p' "$work/run.err" | head -n 1)
        [ -n "$first" ] || first=none
        echo "$size $manager $name run $run: first picture $first ms, peak resident $((peak / 1024)) MB"
        echo "$size $manager $name $first $((peak / 1024))" >>"$work/results"
        [ -n "$manager_pid" ] && { kill "$manager_pid" 2>/dev/null || true; wait "$manager_pid" 2>/dev/null || true; }
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
      done
    done
  done
done

echo
echo "| size | window manager | program | first picture (ms) | peak resident (MB) |"
echo "|---|---|---|---|---|"
awk '
  { key = $1 " | " $2 " | " $3
    if (!(key in lo)) { order[n++] = key; lo[key] = hi[key] = $4; mlo[key] = mhi[key] = $5 }
    if ($4 + 0 < lo[key] + 0) lo[key] = $4
    if ($4 + 0 > hi[key] + 0) hi[key] = $4
    if ($5 + 0 < mlo[key] + 0) mlo[key] = $5
    if ($5 + 0 > mhi[key] + 0) mhi[key] = $5 }
  END { for (i = 0; i < n; i++) { k = order[i]
          printf "| %s | %s-%s | %s-%s |\n", k, lo[k], hi[k], mlo[k], mhi[k] } }
' "$work/results"

#!/usr/bin/env bash
# What a shared-memory put costs the X server: a virtual server (Xvfb) of
# each size, and frames of many small puts and of fewer large ones, so that
# a put's cost and a pixel's can be told apart (the scaler joins parts by
# their ratio); the same rectangles also packed into a compact image first
# and put one by one from there, and put as one clipped put. The server's
# CPU comes from /proc in clock ticks: use enough frames that a case takes
# a second or more. With a build of the benchmarks (-DSPIN_BENCH=ON), the
# real show is put too, as the window hosts put it (build/bench/show_put).
# usage: bench/put_cost.sh [FRAMES (default 1000)] [SIZES (default "1366x768 3840x2160")]
set -euo pipefail
frames=${1:-1000}
sizes=${2:-"1366x768 3840x2160"}
here=$(cd "$(dirname "$0")" && pwd)
show_put=$here/../build/bench/show_put
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/put_cost" "$here/put_cost.c" -lX11 -lXext
for size in $sizes; do
  display=:$((RANDOM % 300 + 600))
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  server=$!
  sleep 1.5
  echo "$size:"
  for case in "400 1 1" "400 3 3" "400 16 16" "400 32 32" "100 64 16" "50 128 64" "4 512 256"; do
    # shellcheck disable=SC2086 # the case is three numbers
    DISPLAY=$display "$work/put_cost" "$server" $case "$frames"
  done
  # Parts as the scaler leaves them at 4K (a block row's run) and single
  # points' output, three ways each.
  for case in "300 36 26" "1200 10 6"; do
    for mode in puts packed clip; do
      # shellcheck disable=SC2086 # the case is three numbers
      DISPLAY=$display "$work/put_cost" "$server" $case "$frames" "$mode"
    done
  done
  if [ -x "$show_put" ]; then
    DISPLAY=$display "$show_put" "$server" 600
    DISPLAY=$display "$show_put" "$server" 600 backed
  fi
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=""
done

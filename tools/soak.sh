#!/usr/bin/env bash
# Soak benchmark (not a test): long headless runs without tracing, their
# resident memory sampled every half second. Ten million frames of
# spinsong and one million of spinkeys on grid dimension 24 by default
# (one clock reading, so one virtual millisecond, a frame).
# Usage: tools/soak.sh [BUILD_DIR] [SPINSONG_FRAMES] [SPINKEYS_FRAMES]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
song_frames=${2:-10000000}
keys_frames=${3:-1000000}

# soak NAME FRAMES KEYS ARGUMENTS...: prints one line of figures.
soak() {
  local name=$1 frames=$2 keys=$3
  shift 3
  local until
  until=$(awk -v f="$frames" 'BEGIN { printf "%.3f", (f + 1) / 1000 }')
  local samples=() rss
  SPIN_HOST=headless SPIN_CLOCK=43200+0.001 SPIN_UNTIL="$until" SPIN_KEYS="$keys" \
    "$build/$name" "$@" >/dev/null &
  local pid=$!
  local started
  started=$(date +%s.%N)
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && samples+=("$rss")
    sleep 0.5
  done
  wait "$pid"
  local seconds
  seconds=$(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
  # The samples of the first second show the program still starting up.
  printf '%s\n' "${samples[@]:2}" | awk -v name="$name $*" -v frames="$frames" -v s="$seconds" '
    NR == 1 { first = $1; low = $1; high = $1 }
    { last = $1; if ($1 < low) low = $1; if ($1 > high) high = $1 }
    END {
      printf "%-22s %10d frames in %6.1f s (%.2f us a frame); resident kB at 1 s %d, lowest %d, highest %d, last %d (%d samples)\n",
        name, frames, s, s * 1e6 / frames, first, low, high, last, NR
    }'
}

soak spinsong "$song_frames" "" -i
soak spinkeys "$keys_frames" "0.001==" -i

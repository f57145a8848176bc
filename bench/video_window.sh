#!/usr/bin/env bash
# A window-host recording in real time: spinsong -i -m in a 640 x 480
# window on a virtual X display for SECONDS (default 10) with the sound
# off, once without a recording and once for each kind of file. Prints the
# CPU time of the program and of the X server, the program's memory, and
# the frames written and dropped.
# usage: bench/video_window.sh BUILD_DIR [SECONDS]
set -euo pipefail
build="$(cd "${1:?usage: video_window.sh BUILD_DIR [SECONDS]}" && pwd)"
seconds="${2:-10}"
work="$(mktemp -d)"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
display=""
for n in $(seq 150 199); do
  [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] && display=":$n" && break
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz="$(getconf CLK_TCK)"
printf '%-6s %12s %12s %10s %s\n' kind "program s" "X server s" "memory MB" "frames"
for kind in none mp4 webm gif; do
  video=""
  [ "$kind" != none ] && video="show.$kind"
  x_before="$(ticks "$xvfb_pid")"
  env DISPLAY="$display" SPIN_SOUND=0 ${video:+SPIN_VIDEO="$video"} \
    /usr/bin/time -f '%U %S %M' -o time.txt "$build/spinsong" -i -m >/dev/null 2>err.txt &
  runner=$!
  sleep "$seconds"
  pkill -TERM -P "$runner" || true
  wait "$runner" || true
  x_after="$(ticks "$xvfb_pid")"
  read -r user system kilobytes < <(tail -n 1 time.txt)
  printf '%-6s %12.2f %12.2f %10d %s\n' "$kind" "$(awk -v u="$user" -v s="$system" \
    'BEGIN { print u + s }')" "$(awk -v a="$x_before" -v b="$x_after" -v h="$hz" \
    'BEGIN { print (b - a) / h }')" $((kilobytes / 1024)) \
    "$(grep -o "[0-9]* frames written.*" err.txt || head -c 200 err.txt)"
done

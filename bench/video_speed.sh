#!/usr/bin/env bash
# CPU time and memory of headless recordings: 60 s of spinsong with its
# melody at 640 x 480, once for each kind of file, against the aims (CPU at
# most a tenth of the recorded time for mp4 and webm, a twentieth for GIF;
# memory at most 150 MB). Prints one line per file and the run without a
# recording for comparison; exits 1 when an aim is missed.
# usage: bench/video_speed.sh BUILD_DIR [SECONDS]
set -euo pipefail
build="$(cd "${1:?usage: video_speed.sh BUILD_DIR [SECONDS]}" && pwd)"
seconds="${2:-60}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

missed=0
# name, file, frames per second, CPU aim as a fraction of the recorded time
runs=("none|||" "mp4|show.mp4|30|0.1" "webm|show.webm|30|0.1" "gif|show.gif|25|0.05"
  "gif 50 fps|show50.gif|50|" "apng|show.apng|30|")
printf '%-11s %9s %9s %9s %10s\n' kind "CPU s" "aim s" "memory MB" "file MB"
for run in "${runs[@]}"; do
  IFS='|' read -r name file fps aim <<<"$run"
  env SPIN_HOST=headless SPIN_UNTIL="$seconds" ${file:+SPIN_VIDEO="$file"} \
    ${fps:+SPIN_VIDEO_FPS="$fps"} /usr/bin/time -f '%U %S %M' -o time.txt \
    "$build/spinsong" -i -m >/dev/null
  read -r user system kilobytes <time.txt
  cpu="$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')"
  limit="-"
  [ -n "$aim" ] && limit="$(awk -v a="$aim" -v t="$seconds" 'BEGIN { printf "%.2f", a * t }')"
  size="-"
  [ -n "$file" ] && size="$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.1f", b / 1e6 }')"
  printf '%-11s %9s %9s %9d %10s\n' "$name" "$cpu" "$limit" $((kilobytes / 1024)) "$size"
  if [ "$limit" != "-" ] && awk -v c="$cpu" -v l="$limit" 'BEGIN { exit !(c > l) }'; then
    missed=1
  fi
  if [ $((kilobytes / 1024)) -gt 150 ]; then missed=1; fi
done
exit "$missed"

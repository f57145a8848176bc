#!/usr/bin/env bash
# The installed screensaver entries run as the savers of MATE and Xfce run
# them: the Exec line split into words, started with a small environment in
# which XSCREENSAVER_WINDOW names the window to draw in, and ended by
# SIGTERM. Each program draws rings there and ends with status 143.
set -u
build=${1:?usage: desktop_saver_entry.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb import python3 cmake
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed"

start_xvfb 800x600x24
open_bare_window 320 240

# The sanitizers' settings pass through, as the test run sets them.
environment=(DISPLAY="$display" HOME="$work" PATH=/usr/bin:/bin XSCREENSAVER_WINDOW="$window"
  SPIN_SOUND=0)
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -n "${!name:-}" ] && environment+=("$name=${!name}")
done
for program in spinsong spinpace spinkeys; do
  entry=$work/prefix/share/applications/screensavers/$program.desktop
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  try_exec=$(sed -n 's/^TryExec=//p' "$entry")
  [ -x "$try_exec" ] || fail "TryExec of $program is no program: $try_exec"
  read -r -a words <<<"$exec_line"
  env -i "${environment[@]}" "${words[@]}" -i >"$work/$program.out" 2>"$work/$program.err" &
  run_pid=$!
  track $run_pid
  # spinpace adds a ring a clock tick (18 a second): give its trail longer.
  if [ "$program" = spinpace ]; then sleep 5; else sleep 1.5; fi
  kill -0 $run_pid 2>/dev/null || fail "$program ended early from its entry"
  # A loaded machine may be slow to show the trail: a few tries, a second apart.
  shown=0
  for _ in 1 2 3 4 5; do
    shot "$display" "$window" "$work/$program-1.ppm"
    sleep 1
    shot "$display" "$window" "$work/$program-2.ppm"
    if python3 "$here/lib/lit_pixels.py" "$work/$program-1.ppm" "$work/$program-2.ppm" \
      >"$work/$program-lit.log" 2>&1; then
      shown=1
      break
    fi
  done
  [ "$shown" = 1 ] || fail "$program from its entry shows no rings in the window: $(cat "$work/$program-lit.log")"
  kill -TERM $run_pid
  wait $run_pid
  status=$?
  [ "$status" -eq 143 ] || fail "$program from its entry ended with $status on SIGTERM, expected 143"
done
echo ok

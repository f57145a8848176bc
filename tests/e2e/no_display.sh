#!/usr/bin/env bash
# Without a display and without a terminal on standard output, a program
# says which setting to use and ends with status 1 instead of running
# unseen (SDL would otherwise fall back to an off-screen driver).
set -u
build=$1
out=$(mktemp)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SPIN_HOST \
  timeout 10 "$build/spinsong" -i >/dev/null 2>"$out" </dev/null
status=$?
if [ "$status" -ne 1 ]; then
  echo "FAIL: status $status, expected 1"
  cat "$out"
  exit 1
fi
if ! grep -q 'SPIN_HOST=headless' "$out"; then
  echo "FAIL: the message does not name the setting to use:"
  cat "$out"
  exit 1
fi
echo "ok: $(cat "$out")"
rm -f "$out"

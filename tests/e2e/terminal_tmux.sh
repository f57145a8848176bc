#!/usr/bin/env bash
# spinkeys on the terminal host inside a detached tmux pane: the picture
# appears as coloured half blocks, keys steer it, Escape ends it with
# status 0, and the pane is left as it was with the exit banner on it.
# A terminal that offers 24-bit colours gets them; one that offers 256
# gets only those.
# shellcheck disable=SC2016 # wait_for evaluates its conditions when it tries them
set -u
build="${1:?usage: terminal_tmux.sh BUILD_DIR}"
program="$build/spinkeys"
if ! command -v tmux >/dev/null 2>&1; then
  # tools/test.sh installs it: a missing tool is a broken set-up, not a pass.
  echo "FAIL: tmux is not installed" >&2
  exit 1
fi
work="$(mktemp -d)"
socket="spin-terminal-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmx kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The pane stays open after the program so that what it left can be read.
tmx new-session -d -s run -x 100 -y 40 \
  "sh -c 'COLORTERM=truecolor SPIN_HOST=terminal SPIN_SOUND=0 \"$program\" -i 2>\"$work/err\"; \
echo \"status=\$?\" > \"$work/status\"; sleep 60'"

pane() { tmx capture-pane -p -e -t run; }
# Half-block cells on the pane, each one a cell that shows lit points.
lit_cells() { pane | grep -o -e '▀' -e '▄' | wc -l; }

wait_for() {  # a condition, tried for up to 5 s
  for _ in $(seq 50); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

wait_for '[ "$(lit_cells)" -gt 0 ]' || fail "no half-block cells appeared"
pane | grep -q $'\x1b\[[0-9;]*38;2;' || fail "no 24-bit colours on the pane"
[ "$(tmx display -p -t run '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"
[ "$(tmx display -p -t run '#{cursor_flag}')" = 0 ] || fail "cursor not hidden while running"

# Let the trail fill at the grid of 2 x 2, then grow the grid to 10 x 10.
sleep 3
before="$(lit_cells)"
tmx send-keys -t run 5
sleep 3
after="$(lit_cells)"
[ "$after" -gt "$before" ] || fail "grid key: lit cells $before -> $after"
shot="$(pane)"
tmx send-keys -t run x
sleep 1
[ "$(pane)" != "$shot" ] || fail "picture did not change after the colour key"

tmx send-keys -t run Escape
wait_for '[ -s "$work/status" ]' || fail "program did not end on Escape"
[ "$(cat "$work/status" 2>/dev/null)" = "status=0" ] ||
  fail "exit: $(cat "$work/status" 2>/dev/null) $(cat "$work/err")"
tmx capture-pane -p -t run | grep -q 'SPINKEYS 1\.0' || fail "exit banner not left on the pane"
[ "$(tmx display -p -t run '#{alternate_on}')" = 0 ] || fail "alternate screen not left"
[ "$(tmx display -p -t run '#{cursor_flag}')" = 1 ] || fail "cursor not shown again"

# No COLORTERM and a 256-colour TERM: the cube's colours, never 24 bits.
tmx new-session -d -s cube -x 100 -y 40 \
  "env -u COLORTERM TERM=xterm-256color SPIN_HOST=terminal SPIN_SOUND=0 \"$program\" -i"
cube() { tmx capture-pane -p -e -t cube; }
wait_for 'cube | grep -q -e "▀" -e "▄"' || fail "no half-block cells at 256 colours"
cube | grep -q $'\x1b\[[0-9;]*38;5;' || fail "no 256-colour foregrounds"
if cube | grep -q $'\x1b\[[0-9;]*[34]8;2;'; then fail "24-bit colours sent to a 256-colour TERM"; fi
tmx kill-session -t cube

[ "$failures" -eq 0 ] && echo "terminal host in tmux: ok"
exit $((failures > 0))

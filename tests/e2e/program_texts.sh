#!/usr/bin/env bash
# The build's text tool fills a program's own texts into a template, in the
# manual's markup for the manual and in XML for the daemon's settings, and
# refuses a template that asks for a text it does not know.
set -u
build=${1:?usage: program_texts.sh BUILD_DIR}
tool="$build/spin_program_texts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  cat "$work/out" 2>/dev/null
  exit 1
}

printf '%s\n' '{{label}}: {{summary}}' '{{man_keys}}--' '{{daemon_switches}}--' >"$work/in"
"$tool" spinkeys "$work/in" "$work/out" || fail "spinkeys: status $?"
expected_keys='Spinkeys: spinning rings of points on a grid of cells, steered from the keyboard
.TP
.B Escape
End the show.
.TP
.B q
A new random number of divisions (4 to 16).
.TP
.BR a " / " s
Two divisions fewer (down to 4) / more (up to 18).
.TP
.B d
Reverse the turning direction.
.TP
.BR f " / " g " / " h
Turn counter-clockwise / clockwise / stop turning.
.TP
.B z
A new random colour.
.TP
.B x c v b n m w e r t y u i o p
Colour 1 to 15.
.TP
.B 1 2 3 4 5 6 7 8 9 0 \- =
Grid dimension 2 to 24: one ring, then 2 x 2 up to 12 x 12 copies.
--
--'
[ "$(cat "$work/out")" = "$expected_keys" ] || fail "spinkeys texts differ from the expected"

printf '%s' '{{man_options}}{{daemon_switches}}' >"$work/in"
"$tool" spinsong "$work/in" "$work/out" || fail "spinsong: status $?"
expected_song='.TP
.B \-m
Play the melody: random tunes in the background.
  <boolean id="melody" _label="Play the melody" arg-set="-m"/>'
[ "$(cat "$work/out")" = "$expected_song" ] || fail "spinsong texts differ from the expected"

# The summary is the one line --help makes a sentence of.
summary=$(printf '%s' '{{summary}}' >"$work/in" && "$tool" spinpace "$work/in" "$work/out" &&
  cat "$work/out")
"$build/spinpace" --help | sed -n 2p | grep -qixF "$summary." ||
  fail "spinpace --help's summary is not \"$summary\""

for bad in '{{nothing}}' '{{label'; do
  printf '%s' "$bad" >"$work/in"
  ! "$tool" spinsong "$work/in" "$work/out" 2>"$work/err" || fail "$bad was accepted"
  grep -qF "unknown text" "$work/err" || fail "$bad: no clear message"
done
! "$tool" spinwhirl "$work/in" "$work/out" 2>/dev/null || fail "an unknown program was accepted"
echo "ok"

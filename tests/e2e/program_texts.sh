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

printf '%s\n' '{{label}}: {{summary}}' '{{man_keys}}--' '{{year}}--' >"$work/in"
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
2001--'
[ "$(cat "$work/out")" = "$expected_keys" ] || fail "spinkeys texts differ from the expected"

printf '%s' '{{man_options}}{{daemon_switches}}' >"$work/in"
"$tool" spinsong "$work/in" "$work/out" || fail "spinsong: status $?"
expected_song='.TP
.B \-m
Play the melody: random tunes in the background.
  <boolean id="melody" _label="Play the melody" arg-set="-m"/>'
[ "$(cat "$work/out")" = "$expected_song" ] || fail "spinsong texts differ from the expected"

# The daemon's settings as its dialog reads them: the year in the last line
# of the description ("Written by ...; YEAR."), the first of the intro's
# year line; each menu with one default (no arg-set) and one switch; every
# arg-set of the file told apart, as the dialog reads a command line back
# into its menus by them; spinkeys' turning after its divisions, whose keys
# would start a stopped turning again.
for program in spinsong spinpace spinkeys; do
  python3 - "$build/packaging/$program.xml" "$program" <<'PY' || fail "$program.xml"
import sys
import xml.etree.ElementTree as tree
path, program = sys.argv[1], sys.argv[2]
root = tree.parse(path).getroot()
def check(ok, what):
    if not ok:
        sys.exit(f"{path}: {what}")
check(root.get("name") == program, "not named after the program")
last = root.find("_description").text.strip().splitlines()[-1]
check(last == "Written by the spinrings developers; 2001.", f"last line {last!r}")
seen = set()
for element in root.iter():
    if element.get("arg-set"):
        check(element.get("arg-set") not in seen, f"{element.get('arg-set')} twice")
        seen.add(element.get("arg-set"))
    if element.get("id"):
        check(element.get("id") not in seen, f"id {element.get('id')} twice")
        seen.add(element.get("id"))
selects = root.findall("select")
for select in selects:
    sets = [o.get("arg-set") for o in select.findall("option")]
    check(sets.count(None) == 1, f"{select.get('id')}: not one default")
    check(len({s.split()[0] for s in sets if s}) == 1, f"{select.get('id')}: several switches")
if program == "spinkeys":
    sizes = {s.get("id"): len(s.findall("option")) for s in selects}
    check(sizes == {"grid": 12, "divisions": 9, "turning": 3, "colour": 16}, f"menus {sizes}")
    order = [s.get("id") for s in selects]
    check(order.index("turning") > order.index("divisions"), f"menus in the order {order}")
else:
    check(not selects, "menus for a program that takes no keys")
PY
done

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

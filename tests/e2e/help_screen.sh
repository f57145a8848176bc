#!/usr/bin/env bash
# The help screen of spinsong on the headless host: what it leaves on the
# screen, the order of its calls, and the statuses of bad host settings.
set -u
build="${1:?usage: help_screen.sh BUILD_DIR}"
program="$build/spinsong"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The help screen is left on standard output, banner first.
SPIN_HOST=headless SPIN_KEYS="0.5=x" SPIN_TRACE="$work/help.trace" "$program" '?' \
  >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "help screen status $status: $(cat "$work/err")"
head -n 1 "$work/out" | grep -q '^ *SPINSONG 1\.0  -  spinning rings' ||
  fail "no banner on the first line: $(head -n 1 "$work/out")"
grep -q 'Command line parameters:' "$work/out" || fail "no help lines"
grep -q 'Smash the keyboard' "$work/out" || fail "no last help line"

# The calls in order, each run of print-line taken as one.
expected='set-mode(0, 0, 0)
set-colour(7, 0)
clear-screen()
set-colour(15, 9)
move-cursor(1, 1)
print-line
set-colour(15, 0)
move-cursor(3, 1)
print-line
poll-key() -> ""
wait-key()
poll-key() -> "x"
poll-key() -> ""
set-colour(7, 0)
end-program()'
actual="$(sed -e 's/^print-line(.*/print-line/' "$work/help.trace" | uniq)"
[ "$actual" = "$expected" ] || fail "help screen calls:
$actual"
sed -n 6p "$work/help.trace" | grep -q '^print-line(" *SPINSONG 1\.0' ||
  fail "banner is not the sixth call: $(sed -n 6p "$work/help.trace")"

# A key already waiting is discarded and does not end the wait.
SPIN_HOST=headless SPIN_KEYS="0=a 0.5=x" SPIN_TRACE="$work/early.trace" "$program" '/?' \
  >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "help screen with an early key: status $status"
actual="$(grep -E '^(poll-key|wait-key)' "$work/early.trace" | tr '\n' '|')"
[ "$actual" = 'poll-key() -> "a"|poll-key() -> ""|wait-key()|poll-key() -> "x"|poll-key() -> ""|' ] ||
  fail "early key: $actual"

# Bad host settings: one line on standard error, status 1.
SPIN_HOST=nowhere "$program" '?' >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "unknown SPIN_HOST gave status $status"
grep -q 'SPIN_HOST' "$work/err" || fail "unknown SPIN_HOST not named: $(cat "$work/err")"

SPIN_HOST=headless SPIN_KEYS="soon=x" "$program" '?' >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "malformed SPIN_KEYS gave status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'SPIN_KEYS' "$work/err" ||
  fail "malformed SPIN_KEYS message: $(cat "$work/err")"

# No key before the end of the run: it ends as if the window were closed.
SPIN_HOST=headless SPIN_UNTIL=2 "$program" '?' >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "help screen ended by SPIN_UNTIL gave status $status"

[ "$failures" -eq 0 ]

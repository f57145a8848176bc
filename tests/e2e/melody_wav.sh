#!/usr/bin/env bash
# spinsong -m on the headless host, its sound written to a WAV file: the
# file covers the run, and the first note of the melody sounds at the
# pitch its note text names.
set -u
build="${1:?usage: melody_wav.sh BUILD_DIR}"
program="$(cd "$build" && pwd)/spinsong"
# Without sox the file cannot be measured: skipped (77, as ctest is told),
# except in CI, where tools/test.sh has installed it.
if ! command -v sox >/dev/null 2>&1; then
  echo "SKIP: sox is not installed, the WAV file cannot be measured"
  [ -z "${CI:-}" ] || exit 1
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

SPIN_HOST=headless SPIN_KEYS="20=x" SPIN_WAV=song.wav SPIN_TRACE=song.trace \
  "$program" -i -m >/dev/null 2>err
status=$?
[ "$status" -eq 0 ] || fail "status $status: $(cat err)"
[ -s song.wav ] || {
  fail "no WAV file written"
  exit 1
}

# The key at 20 s ends the run; the file runs to the end of it.
length="$(soxi -D song.wav)"
awk -v l="$length" 'BEGIN { exit !(l >= 19.5 && l <= 21.5) }' ||
  fail "WAV length $length s, expected about 20 s"

# Pitches of the notes that can open a tune (column 1): F6(i) / 2^(6 - o).
first="$(grep -m1 -o '^play-music("o[0-9][a-g]-\?")' song.trace | sed 's/.*("\(.*\)")/\1/')"
case "$first" in
  o1f) expected=175 ;;   # 5588 / 32
  o4c) expected=1047 ;;  # 4186 / 4
  o0f) expected=87 ;;    # 5588 / 64
  *) fail "first note '$first' is no column 1 of a tune" ;;
esac

# The first note and the ones after it with the same text make one tone of
# 12 ms a note; its pitch is measured from the rising zero crossings of the
# piece after the leading silence (the 32 frames before the first note).
if [ -n "${expected:-}" ]; then
  same="$(grep '^play-music("o' song.trace | awk -v f="play-music(\"$first\")" \
    '$0 != f { exit } { n++ } END { print n }')"
  span="$(awk -v n="$same" 'BEGIN { printf "%.3f", n * 0.012 - 0.002 }')"
  sox song.wav first.wav silence 1 0.0005 1% trim 0 "$span" 2>>err ||
    fail "sox could not cut the first note: $(cat err)"
  measured="$(sox first.wav -t dat - | awk 'NR > 2 {
      if (seen && last < 0 && $2 >= 0) { if (!n) t0 = $1; t1 = $1; n++ }
      last = $2; seen = 1 }
    END { if (n > 1) printf "%.0f", (n - 1) / (t1 - t0); else print 0 }')"
  awk -v f="$measured" -v e="$expected" 'BEGIN { exit !(f >= e * 0.97 && f <= e * 1.03) }' ||
    fail "first note $first ($same frames) measured at $measured Hz, expected $expected Hz"
  lead="$(sox song.wav -n trim 0 0.001 stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')"
  awk -v a="$lead" 'BEGIN { exit !(a == 0) }' || fail "the start of the run is not silent: $lead"
fi

# Without -m nothing sounds.
SPIN_HOST=headless SPIN_KEYS="5=x" SPIN_WAV=quiet.wav "$program" -i >/dev/null 2>err
peak="$(sox quiet.wav -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')"
awk -v a="$peak" 'BEGIN { exit !(a == 0) }' || fail "sound without -m: peak $peak"

[ "$failures" -eq 0 ]

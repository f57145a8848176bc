#!/usr/bin/env bash
# Bad settings and outputs that cannot be made end a program at once with
# status 1 and one line on standard error that begins with the program's
# name, names the setting at fault and shows control bytes escaped; no
# file is left behind.
set -u
build="${1:?usage: host_messages.sh BUILD_DIR}"
program="$(cd "$build" && pwd)/spinsong"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect MESSAGE_START -- VARIABLE=VALUE... [-- ARGUMENTS...]
expect() {
  local start=$1
  shift 2
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    settings+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SPIN_HOST SPIN_SOUND=0 "${settings[@]}" \
    timeout 20 "$program" "$@" >out </dev/null 2>err
  local status=$?
  local what="${settings[*]} $*"
  [ "$status" -eq 1 ] || fail "$what: status $status, expected 1"
  [ "$(wc -l <err)" -eq 1 ] || fail "$what: not one line: $(head -c 300 err)"
  [ "$(wc -c <err)" -lt 500 ] || fail "$what: a line of $(wc -c <err) bytes"
  grep -q $'[\x01-\x08\x0b-\x1f\x7f]' err && fail "$what: raw control bytes in $(cat -v err)"
  case "$(cat err)" in
    "spinsong: $start"*) ;;
    *) fail "$what: said \"$(cat err)\", expected \"spinsong: $start...\"" ;;
  esac
  [ -z "$(find . -mindepth 1 -maxdepth 1 ! -name out ! -name err)" ] || fail "$what: left $(ls -A)"
}

# The setting's own fault, not a missing display, whatever host would come next.
expect "SPIN_FPS: expected frames per second" -- SPIN_FPS=abc -- -i
expect "SPIN_SHOTS: expected TIME=FILE.png" -- SPIN_SHOTS=x -- -i
expect "SPIN_WAV: cannot create \"/nonexistent/a.wav\"" -- SPIN_WAV=/nonexistent/a.wav -- -i
expect "the display DISPLAY=\":187\" could not be opened" -- SPIN_HOST=window DISPLAY=:187 -- -i
expect 'unknown SPIN_HOST "\x1b[31mred\x07"' -- SPIN_HOST=$'\e[31mred\a'
expect 'SPIN_KEYS: unknown key "\x1b"' -- SPIN_HOST=headless SPIN_KEYS=$'1=\e'
# Runs that would never end, or whose sound file could not be sized.
expect "SPIN_CLOCK: a STEP of at least 0.000001 seconds" -- SPIN_HOST=headless SPIN_CLOCK=43200+0 -- -i
expect "SPIN_CLOCK: a STEP of at least 0.000001 seconds" -- SPIN_HOST=headless SPIN_CLOCK=1+1e-9 -- -i
expect "SPIN_UNTIL: expected seconds up to 1000000000" -- SPIN_HOST=headless SPIN_UNTIL=1e15 SPIN_WAV=x.wav -- '?'
# Outputs: one file named twice, a folder, a shot the run ends before.
expect "SPIN_TRACE and SPIN_SHOTS: two outputs name the same file \"same.png\"" -- \
  SPIN_HOST=headless SPIN_TRACE=same.png SPIN_SHOTS=end=same.png -- '?'
mkdir "$work.png"
expect "SPIN_SHOTS: cannot create \"$work.png\": it is a folder" -- \
  SPIN_HOST=headless SPIN_SHOTS="end=$work.png" -- '?'
rmdir "$work.png"
expect "SPIN_SHOTS: the run ended at 1 s, before the shot at 30 s for \"late.png\"" -- \
  SPIN_HOST=headless SPIN_KEYS=1=x SPIN_SHOTS=30=late.png -- '?'

# Every set setting is checked whichever host runs, before any display.
expect "SPIN_SOUND: expected 0 or off, 1 or on, got \"no\"" -- SPIN_SOUND=no -- -i
expect "SPIN_SOUND: expected 0 or off, 1 or on, got \" 0\"" -- SPIN_SOUND=" 0" -- -i
expect "SPIN_VIDEO_FPS: expected a whole number" -- SPIN_VIDEO_FPS=abc -- -i
expect "SPIN_VIDEO_SCALE: expected a whole number from 1 to 4" -- SPIN_VIDEO_SCALE=9 -- -i
expect "SPIN_VIDEO_START: expected seconds" -- SPIN_HOST=headless SPIN_VIDEO_START=-5 -- -i
for host in window terminal; do
  expect "SPIN_CLOCK: expected START" -- SPIN_HOST=$host DISPLAY=:187 SPIN_CLOCK=abc -- -i
  expect "SPIN_UNTIL: expected seconds" -- SPIN_HOST=$host DISPLAY=:187 SPIN_UNTIL=-5 -- -i
  expect "SPIN_TRACE: cannot create \"/missing/t\"" -- SPIN_HOST=$host DISPLAY=:187 \
    SPIN_TRACE=/missing/t -- -i
done
# A long value is cut in its message, even where it is quoted twice.
long=$(head -c 120000 /dev/zero | tr '\0' x)
expect 'SPIN_KEYS: unknown key "xxxx' -- SPIN_HOST=headless SPIN_KEYS="1=$long" -- -i
expect 'SPIN_WAV: expected a FILE.wav' -- SPIN_WAV="$long"
# A library's complaint is part of the program's one line.
ln -s /dev/full "$work-full.png"
expect "SPIN_SHOTS: cannot write \"$work-full.png\": Write Error" -- SPIN_HOST=headless \
  SPIN_UNTIL=1 SPIN_SHOTS="end=$work-full.png" -- -i
rm "$work-full.png"
# SPIN_SOUND's words for off run as 0 does.
for off in 0 off OFF; do
  env -u DISPLAY SPIN_HOST=headless SPIN_UNTIL=1 SPIN_SOUND=$off "$program" -i >out 2>err ||
    fail "SPIN_SOUND=$off: status $?: $(cat err)"
done
rm -f out err

[ "$failures" -eq 0 ] && echo "ok"
[ "$failures" -eq 0 ]

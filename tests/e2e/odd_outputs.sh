#!/usr/bin/env bash
# Outputs named through links and pipes: a link is followed, even to a file
# not there yet; a pipe takes only what is written straight through, and
# the rest is refused before the show with one line; a finished file is on
# the disk (synced) before it takes its target's name, and its folder after.
set -u
build="${1:?usage: odd_outputs.sh BUILD_DIR}"
program="$(cd "$build" && pwd)/spinsong"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run VARIABLE=VALUE...: a one-second headless run; its status in $status.
run() {
  env -u DISPLAY SPIN_HOST=headless SPIN_UNTIL=1 SPIN_SOUND=0 "$@" \
    timeout 20 "$program" -i >out 2>err </dev/null
  status=$?
}

# A link to a file not there yet: the file is made, the link stays.
ln -s made.wav link.wav
run SPIN_WAV=link.wav
[ "$status" -eq 0 ] || fail "link to a new file: status $status: $(cat err)"
[ -L link.wav ] || fail "link to a new file: the link was replaced"
[ "$(head -c 4 made.wav 2>/dev/null)" = RIFF ] || fail "link to a new file: made.wav not written"
ln -s /nonexistent/x.wav nowhere.wav
run SPIN_WAV=nowhere.wav
if [ "$status" -ne 1 ] || ! grep -qF 'SPIN_WAV: cannot create "/nonexistent/x.wav"' err; then
  fail "link to a missing folder: status $status: $(cat err)"
fi

# Pipes: formats that go back to their start are refused at once, even
# with nobody reading; the others are written straight into the pipe.
for name in pipe.wav pipe.flac pipe.mp4; do
  mkfifo "$name"
  case "$name" in
    *.mp4) setting=SPIN_VIDEO ;;
    *) setting=SPIN_WAV ;;
  esac
  run "$setting=$name"
  [ "$status" -eq 1 ] || fail "$name: status $status, expected 1"
  if [ "$(wc -l <err)" -ne 1 ] || ! grep -qF "spinsong: $setting: \"$name\" is a pipe" err; then
    fail "$name: said $(cat err)"
  fi
done
for name in pipe.ogg pipe.gif; do
  mkfifo "$name"
  cat "$name" >"got-$name" &
  case "$name" in
    *.gif) setting=SPIN_VIDEO magic=GIF8 ;;
    *) setting=SPIN_WAV magic=OggS ;;
  esac
  run "$setting=$name"
  wait $!
  [ "$status" -eq 0 ] || fail "$name with a reader: status $status: $(cat err)"
  [ "$(head -c 4 "got-$name")" = "$magic" ] || fail "$name with a reader: not $magic"
done

# The finished file is synced before its rename, its folder after.
if ! command -v strace >/dev/null; then
  fail "strace is needed to see the syncs (tools/test.sh installs it)"
else
  env -u DISPLAY SPIN_HOST=headless SPIN_UNTIL=1 SPIN_SOUND=0 SPIN_WAV=synced.wav \
    strace -f -qq -o calls -e trace=fsync,rename,renameat,renameat2 "$program" -i >out 2>err
  renamed=$(grep -n 'rename.*synced\.wav' calls | head -1 | cut -d: -f1)
  [ -n "$renamed" ] || fail "no rename to synced.wav seen: $(cat calls err)"
  head -n "$((renamed - 1))" calls | grep -q 'fsync(' || fail "no sync before the rename: $(cat calls)"
  tail -n "+$((renamed + 1))" calls | grep -q 'fsync(' || fail "no sync after the rename: $(cat calls)"
fi

[ "$failures" -eq 0 ] && echo "ok"
[ "$failures" -eq 0 ]

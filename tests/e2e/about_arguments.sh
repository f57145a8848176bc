#!/usr/bin/env bash
# --help and --version, each as a whole argument, answer on standard output
# and exit 0 without any display; anything else is no such request.
set -u
build=${1:?usage: about_arguments.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err" "$out.double"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- stdout"; head -n 40 "$out"
  echo "--- stderr"; cat "$err"
  exit 1
}
# The version the build declares, read from its own source.
version=$(sed -n 's/^set(SPIN_VERSION \([0-9.]*\))/\1/p' "$here/cmake/programs.cmake")
[ -n "$version" ] || fail "no version in cmake/programs.cmake"
mapfile -t programs <"$build/programs.txt"
[ "${#programs[@]}" -gt 0 ] || fail "no programs in $build/programs.txt"

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SPIN_HOST
  -u XSCREENSAVER_WINDOW)
run() { "${no_display[@]}" timeout 10 "$@" >"$out" 2>"$err" </dev/null; }

for program in "${programs[@]}"; do
  run "$build/$program" --version
  status=$?
  [ "$status" -eq 0 ] || fail "$program --version: status $status"
  [ "$(cat "$out")" = "$program $version" ] || fail "$program --version printed the wrong line"
  [ ! -s "$err" ] || fail "$program --version wrote on standard error"

  # Among other arguments, host arguments included.
  run "$build/$program" -i --root --help
  status=$?
  [ "$status" -eq 0 ] || fail "$program --help: status $status"
  [ ! -s "$err" ] || fail "$program --help wrote on standard error"
  for part in "Usage: $program" "-i " "-s " "--window-id ID" "SPIN_DISPLAY" "See $program(6)"; do
    grep -qF -- "$part" "$out" || fail "$program --help does not mention \"$part\""
  done
  if [ "$program" = spinsong ]; then
    grep -qE '^  -m ' "$out" || fail "spinsong --help does not list -m"
  else
    ! grep -qE '^  -m ' "$out" || fail "$program --help lists -m, which it lacks"
  fi
done
run "$build/spinkeys" --help
grep -q "Escape" "$out" || fail "spinkeys --help names no Escape"
cp "$out" "$out.double"
# The saver daemon's single-dash spelling answers the same.
run "$build/spinkeys" -i -help
status=$?
[ "$status" -eq 0 ] || fail "spinkeys -help: status $status"
cmp -s "$out" "$out.double" || fail "spinkeys -help does not print what --help does"

# Only the whole argument counts: --helpful is one of the program's words,
# so the show starts and, without a display, says so.
run "$build/spinsong" --helpful
status=$?
[ "$status" -eq 1 ] || fail "spinsong --helpful: status $status, expected 1 (no display)"
grep -q "no display" "$err" || fail "spinsong --helpful did not try to open a screen"
echo "ok"

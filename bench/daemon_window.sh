#!/usr/bin/env bash
# Measures spinsong in the X11 screen saver daemon's window on a virtual
# 1280 x 1024 display: CPU of one core used by the program plus the X server
# over 10 s, the program's resident memory, and the time from SIGTERM to
# its exit (the saver is then run by hand into the same kind of window).
# usage: [SCREEN=WxH] bench/daemon_window.sh BUILD_DIR [SAVER ARGUMENTS, default -i]
set -u
build=${1:?usage: daemon_window.sh BUILD_DIR [ARGUMENTS]}
shift
arguments=("$@")
[ ${#arguments[@]} -gt 0 ] || arguments=(-i)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
# shellcheck source=../tests/e2e/lib/x_session.sh
. "$here/tests/e2e/lib/x_session.sh"
need Xvfb openbox xscreensaver xscreensaver-command runuser cmake

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || fail "install"
saver="$work/prefix/libexec/xscreensaver/spinsong"
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=spin-saver-test
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /bin/sh "$user"
fi
as_user() { if [ "$(id -u)" -eq 0 ]; then runuser -u "$user" -- "$@"; else "$@"; fi; }
chmod 755 "$work"
mkdir -p "$work/home"
printf 'mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\nsplash: False\nprograms: \\\n  "Spinsong" %s --root %s \\n\\\n\n' \
  "$saver" "${arguments[*]}" >"$work/home/.xscreensaver"
[ "$(id -u)" -eq 0 ] && chown -R "$user" "$work/home"
user_env=(env -i HOME="$work/home" PATH=/usr/bin:/bin SPIN_SOUND=0)

start_x_server Xvfb -screen 0 "${SCREEN:-1280x1024}x24"
xvfb_pid=${tracked[-1]}
DISPLAY=$display openbox >/dev/null 2>&1 &
track $!
as_user "${user_env[@]}" DISPLAY="$display" xscreensaver -no-splash >/dev/null 2>&1 &
track $!
sleep 2
as_user "${user_env[@]}" DISPLAY="$display" xscreensaver-command -activate >/dev/null
sleep 3
pid=$(pgrep -u "$user" -f "^$saver" | head -n 1)
[ -n "$pid" ] || fail "no saver runs"

ticks() {
  local sum=0
  for p in "$@"; do
    read -r user system < <(cut -d' ' -f14,15 "/proc/$p/stat")
    sum=$((sum + user + system))
  done
  echo $sum
}
hz=$(getconf CLK_TCK)
before_program=$(ticks "$pid")
before_server=$(ticks "$xvfb_pid")
sleep 10
program=$(( $(ticks "$pid") - before_program ))
server=$(( $(ticks "$xvfb_pid") - before_server ))
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo "spinsong --root ${arguments[*]} in the daemon's window, ${SCREEN:-1280x1024}, 10 s:"
share() { awk -v t="$1" -v hz="$hz" 'BEGIN { printf "%.1f%%", t * 100 / (hz * 10) }'; }
echo "  CPU of one core: program $(share $program), X server $(share $server)," \
  "together $(share $((program + server)))"
echo "  resident memory: $((rss / 1024)) MB"

as_user "${user_env[@]}" DISPLAY="$display" xscreensaver-command -deactivate >/dev/null
sleep 1
# SIGTERM to exit, five times, in a bare window of the same size.
times=()
mkfifo "$work/hold"
DISPLAY=$display python3 "$here/tests/e2e/lib/bare_x_window.py" 1280 1024 <"$work/hold" \
  >"$work/bare.out" &
track $!
exec 9>"$work/hold"
for _ in $(seq 50); do [ -s "$work/bare.out" ] && break; sleep 0.1; done
bare=$(head -n 1 "$work/bare.out")
for _ in 1 2 3 4 5; do
  DISPLAY=$display SPIN_SOUND=0 XSCREENSAVER_WINDOW=$bare "$build/spinsong" --root "${arguments[@]}" &
  run=$!
  sleep 1.5
  start=$(date +%s%N)
  kill -TERM $run
  wait $run
  times+=($(( ($(date +%s%N) - start) / 1000000 )))
done
echo "  SIGTERM to exit: ${times[*]} ms"

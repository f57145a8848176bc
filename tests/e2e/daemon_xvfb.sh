#!/usr/bin/env bash
# spinsong under the X11 screen saver daemon, installed as a user would
# install it: the daemon (run as an unprivileged user, as it insists) starts
# it from the install tree in its own window, where it draws rings in
# sliding colours; it ends within 5 s of the daemon's signal and leaves no
# window or process behind. With two monitors each gets its own saver and its own
# rings, and of their two melodies (-m) only one plays: SDL's disk driver
# stands for the sound device, each saver writing a file of its own. Heavy:
# only in the plain test pass.
set -u
build=${1:?usage: daemon_xvfb.sh BUILD_DIR}
if [ "${SPIN_SANITIZE:-0}" = 1 ]; then
  echo "SKIP: not under the sanitizers (the plain pass runs it)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=lib/x_session.sh
. "$here/lib/x_session.sh"
need Xvfb Xephyr openbox xscreensaver xscreensaver-command import python3 cmake runuser pgrep

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed"
saver="$work/prefix/libexec/xscreensaver/spinsong"
[ -x "$saver" ] || fail "no $saver in the install tree"

# The daemon runs no saver as root: an unprivileged user of our own.
if [ "$(id -u)" -eq 0 ]; then
  user=spin-saver-test
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /bin/sh "$user" || fail "cannot create $user"
else
  user=$(id -un)
fi
as_user() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$user" -- "$@"; else "$@"; fi
}
chmod 755 "$work"
mkdir -p "$work/home" "$work/sounds"
chmod 777 "$work/sounds"
# Each saver's sound in a file named after its process.
cat >"$work/own_sound" <<'WRAPPER'
#!/bin/sh
SDL_DISKAUDIOFILE="$SOUNDS/$$.raw" exec "$@"
WRAPPER
chmod 755 "$work/own_sound"
cat >"$work/home/.xscreensaver" <<CONFIG
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
programs: \\
  "Spinsong" $work/own_sound $saver --root -i -m \\n\\

CONFIG
[ "$(id -u)" -eq 0 ] && chown -R "$user" "$work/home"
user_env=(env -i HOME="$work/home" PATH=/usr/bin:/bin USER="$user" LOGNAME="$user"
  SDL_AUDIODRIVER=disk SOUNDS="$work/sounds" XDG_RUNTIME_DIR="$work/sounds")

# Starts the daemon on display $1 with a window manager; waits until it
# answers.
start_daemon() {
  DISPLAY=$1 openbox >"$work/openbox${1#:}.log" 2>&1 &
  track $!
  as_user "${user_env[@]}" DISPLAY="$1" xscreensaver -no-splash -verbose \
    >"$work/daemon${1#:}.log" 2>&1 &
  track $!
  for _ in $(seq 50); do
    as_user "${user_env[@]}" DISPLAY="$1" xscreensaver-command -time >/dev/null 2>&1 && return
    sleep 0.2
  done
  fail "the daemon did not start on $1"
}
savers() { pgrep -u "$user" -f "^$saver" ; }
# Whether saver $1 ends within 5 s of the daemon's graphics process, which
# logs to $2, sending it the signal. On a loaded machine that process may
# take many seconds to act on the deactivation itself, which is not ours to
# measure: up to 30 s are allowed for the signal to be sent.
ends_when_told() {
  for _ in $(seq 300); do
    grep -q "killing pid $1 " "$2" && break
    [ -d "/proc/$1" ] || return 0
    sleep 0.1
  done
  wait_gone "$1" 5
}
# Waits up to 10 s until $1 savers run, then lets them draw for a while.
wait_for_savers() {
  for _ in $(seq 100); do
    [ "$(savers | wc -l)" -ge "$1" ] && { sleep 2; return; }
    sleep 0.1
  done
  fail "expected $1 spinsong processes under the daemon, found: $(savers | tr '\n' ' ')"
}

# --- One monitor.
start_xvfb 1280x1024x24
start_daemon "$display"
as_user "${user_env[@]}" DISPLAY="$display" xscreensaver-command -activate >/dev/null ||
  fail "the daemon did not activate"
wait_for_savers 1
pid=$(savers | head -n 1)
window=$(grep -o 'forked "[^"]*spinsong[^"]*" in pid [0-9]* on window 0x[0-9a-f]*' \
  "$work/daemon${display#:}.log" | tail -n 1 | awk '{print $NF}')
[ -n "$window" ] || fail "the daemon's log names no window for the saver"
shot "$display" "$window" "$work/daemon1.ppm"
sleep 1
shot "$display" "$window" "$work/daemon2.ppm"
python3 "$here/lib/lit_pixels.py" "$work/daemon1.ppm" "$work/daemon2.ppm" ||
  fail "no rings in the daemon's window $window"

as_user "${user_env[@]}" DISPLAY="$display" xscreensaver-command -deactivate >/dev/null
ends_when_told "$pid" "$work/daemon${display#:}.log" ||
  fail "spinsong still runs 5 s after the daemon told it to end"
[ -z "$(savers)" ] || fail "a spinsong process is left behind"
if DISPLAY=$display xwininfo -root -tree | grep -qi spinsong; then
  fail "a window of spinsong is left behind"
fi

# --- Two monitors side by side (a nested server with two heads).
host_display=$display
DISPLAY=$host_display start_x_server Xephyr +xinerama -screen 1280x1024 -screen 1280x1024
nested=$display
display=$host_display
start_daemon "$nested"
as_user "${user_env[@]}" DISPLAY="$nested" xscreensaver-command -activate >/dev/null ||
  fail "the daemon did not activate on two monitors"
wait_for_savers 2
[ "$(savers | wc -l)" -eq 2 ] || fail "expected a spinsong on each monitor, found: $(savers)"
shot "$nested" root "$work/both1.ppm"
sleep 1
shot "$nested" root "$work/both2.ppm"
python3 "$here/lib/lit_pixels.py" "$work/both1.ppm" "$work/both2.ppm" 0 0 1280 1024 ||
  fail "no rings on the left monitor"
python3 "$here/lib/lit_pixels.py" "$work/both1.ppm" "$work/both2.ppm" 1280 0 1280 1024 ||
  fail "no rings on the right monitor"
sounding=0
for pid in $(savers); do [ -s "$work/sounds/$pid.raw" ] && sounding=$((sounding + 1)); done
[ "$sounding" -eq 1 ] ||
  fail "$sounding of the two monitors' savers played: $(ls -l "$work/sounds")"
as_user "${user_env[@]}" DISPLAY="$nested" xscreensaver-command -deactivate >/dev/null
for pid in $(savers); do
  ends_when_told "$pid" "$work/daemon${nested#:}.log" ||
    fail "a saver still runs 5 s after the daemon told it to end"
done
echo "ok"

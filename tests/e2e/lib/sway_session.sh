# Shared by the end-to-end scripts on Wayland. Source it after setting work
# (a temporary folder); it defines:
#   fail MESSAGE          prints FAIL and the logs in $work, exits 1
#   need TOOL...          fails when a tool is missing (CI must not skip)
#   start_sway WxH        Debian's sway on its headless back-end with the
#                         software renderer, as an unprivileged user (made
#                         here when running as root), one output of WxH;
#                         sets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, SWAYSOCK,
#                         sway_pid; exits 77 (skipped) when it cannot start
#   track PID             kills PID when the script ends
#   wait_for PID SECS     waits for our child PID, sets status; fails when
#                         it is still running after SECS
#   shot OUTPUT FILE.ppm  a screenshot of one output
#   lit FILE.ppm [X Y W H] prints the lit pixels of a region
#   type_keys WTYPE-ARGS  types through a new virtual keyboard, after a
#                         pause in which clients take the seat's keyboard
#                         (it comes and goes with the tool: typed at once,
#                         the keys would be gone before they asked for it)
# shellcheck shell=bash disable=SC2034,SC2154  # work and status are the callers'
# shellcheck source=tests/e2e/lib/session.sh
. "$(dirname "${BASH_SOURCE[0]}")/session.sh"

wayland_user=spinwayland
start_sway() {
  local size=$1 runtime="$work/runtime"
  mkdir -m 700 "$runtime"
  printf 'output HEADLESS-1 resolution %s\ndefault_border none\nfocus_follows_mouse no\n' \
    "$size" >"$work/sway.conf"
  chmod 755 "$work"
  chmod 644 "$work/sway.conf"
  local as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    if ! id "$wayland_user" >/dev/null 2>&1; then
      useradd --system --no-create-home --shell /usr/sbin/nologin "$wayland_user" 2>/dev/null ||
        id "$wayland_user" >/dev/null 2>&1 || fail "cannot create the user $wayland_user"
    fi
    chown "$wayland_user" "$runtime"
    as_user=(setpriv --reuid="$wayland_user" --regid="$(id -g "$wayland_user")" --clear-groups)
  fi
  "${as_user[@]}" env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  track "$sway_pid"
  local socket=""
  for _ in $(seq 100); do
    socket=$(find "$runtime" -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' | head -n 1)
    [ -n "$socket" ] && compgen -G "$runtime/sway-ipc.*.sock" >/dev/null && break
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$socket" ] || ! kill -0 "$sway_pid" 2>/dev/null; then
    echo "SKIP: sway could not start on its headless back-end here:" >&2
    tail -n 5 "$work/sway.log" >&2
    exit 77
  fi
  export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket"
  SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n 1)
  export SWAYSOCK
  unset DISPLAY
}


shot() {
  grim -t ppm -o "$1" "$2" || fail "no screenshot of $1"
}

lit() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/ppm_pixels.py" lit "$@"
}

type_keys() {
  wtype -s 400 "$@" || fail "wtype $* failed"
}

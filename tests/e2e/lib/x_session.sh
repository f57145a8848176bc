# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # work comes from the script, display goes to it
# Shared by the end-to-end scripts that need an X display. Source it after
# setting work (a temporary folder); it defines:
#   fail MESSAGE        prints FAIL and the logs in $work, exits 1
#   need TOOL...        fails when a tool is missing (CI must not skip)
#   start_x_server CMD  starts an X server on a free display, sets display
#   start_xvfb GEOM     the same for Xvfb with one screen of GEOM
#   wait_gone PID SECS  waits for a process that is not our child to end
#   shot D WINDOW FILE  a screenshot of a window (root for the whole screen)
#   track PID           kills PID when the script ends
# shellcheck source=tests/e2e/lib/session.sh
. "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# Starts an X server ("$@": its command and options) on a display number
# it picks itself (so parallel tests never race for one); sets display.
# No reset when its last client leaves: a program started just then would
# find no server to connect to.
start_x_server() {
  local number_file="$work/display.$RANDOM"
  "$@" -displayfd 3 3>"$number_file" -nolisten tcp -noreset >"$work/x$RANDOM.log" 2>&1 &
  track $!
  for _ in $(seq 100); do
    if [ -s "$number_file" ] && grep -q '^[0-9]*$' "$number_file"; then
      display=":$(head -n 1 "$number_file")"
      return
    fi
    sleep 0.1
  done
  fail "no X server came up: $*"
}

start_xvfb() {
  start_x_server Xvfb -screen 0 "$1"
}

wait_gone() {
  local pid=$1 limit=$2 state
  for _ in $(seq $((limit * 20))); do
    # Ended, or a zombie: a process whose parent died first waits there
    # until whoever adopts it reaps it, which some init processes never do.
    # (|| true: an ended process is no failure to a caller under set -e.)
    state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1 || true)
    [ -z "$state" ] || [ "$state" = Z ] && return 0
    sleep 0.05
  done
  return 1
}

# Opens a bare W x H window of another client on $display, driven through
# descriptor 7 (the commands of bare_x_window.py); sets window. $3, if
# given, is added to the failure message.
open_bare_window() {
  local name="bare$RANDOM"
  mkfifo "$work/$name.commands"
  DISPLAY=$display python3 "$(dirname "${BASH_SOURCE[0]}")/bare_x_window.py" "$1" "$2" \
    <"$work/$name.commands" >"$work/$name.out" 2>"$work/$name.err" &
  track $!
  exec 7>"$work/$name.commands"
  for _ in $(seq 50); do [ -s "$work/$name.out" ] && break; sleep 0.1; done
  window=$(head -n 1 "$work/$name.out")
  [ -n "$window" ] || fail "the test window did not open${3:+ $3}"
}

shot() {
  DISPLAY=$1 import -window "$2" -depth 8 "$3" || fail "no screenshot of $2 on $1"
}

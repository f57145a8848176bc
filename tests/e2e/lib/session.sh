# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # work comes from the script, status goes to it
# What every end-to-end session (X or Wayland) shares; sourced by
# x_session.sh and sway_session.sh after the script set work (a temporary
# folder). It defines:
#   track PID     kills PID when the script ends (and removes $work)
#   fail MESSAGE  prints FAIL and the logs in $work, exits 1
#   need TOOL...  fails when a tool is missing (CI must not skip)
#   wait_for PID SECS  waits for our child PID, sets status; fails (and
#                 kills it) when it still runs after SECS
tracked=()
track() { tracked+=("$1"); }
cleanup_session() {
  for ((i = ${#tracked[@]} - 1; i >= 0; i--)); do kill "${tracked[i]}" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup_session EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log "$work"/*.err; do
    [ -s "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }
  done
  exit 1
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/test.sh installs it)"
  done
}

wait_for() {
  local pid=$1 limit=$2
  for _ in $(seq $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    fail "the program did not end within $limit s"
  fi
  wait "$pid"
  status=$?
}

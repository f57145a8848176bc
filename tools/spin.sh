#!/usr/bin/env bash
# Builds the three programs and runs spinsong, passing the arguments on.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build.sh" "$here/build" -DSPIN_TESTS=OFF -DSPIN_BENCH=OFF
exec "$here/build/spinsong" "$@"

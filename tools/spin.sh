#!/usr/bin/env bash
# Builds the programs and runs one of them (spinsong unless SPIN_PROGRAM
# names another), passing the arguments on.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build.sh" "$here/build" -DSPIN_TESTS=OFF -DSPIN_BENCH=OFF
exec "$here/build/${SPIN_PROGRAM:-spinsong}" "$@"

#!/usr/bin/env bash
# Builds the web page and runs its tests in Debian's chromium, headless.
# Usage: tests/web/run.sh [BUILD_DIR]   the native build with the headless
#                                       host (default build/), for the
#                                       fixed-time comparisons
#        tests/web/run.sh --bench       the speed benchmark instead
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
mode="test"
build_dir="$here/build"
if [ "${1:-}" = --bench ]; then mode=bench; elif [ -n "${1:-}" ]; then build_dir=$1; fi

bash "$here/tools/install_deps.sh" web-test
# Some builds of nodejs bring npm along; Debian's own comes as a package.
command -v npm >/dev/null || bash "$here/tools/install_deps.sh" npm
[ "$mode" = bench ] || bash "$here/tools/web.sh" >/dev/null
cd "$here/tests/web"
# The locked packages, installed again whenever the lock file changed.
if ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-lock.json
fi
if [ "$mode" = bench ]; then
  exec node bench.mjs
fi
SPIN_BUILD_DIR="$build_dir" exec node --test --test-concurrency=1 --test-reporter=tap page.test.mjs

#!/usr/bin/env bash
# Builds the programs and the tests, and runs the tests.
# SPIN_SANITIZE=1 builds them with AddressSanitizer and
# UndefinedBehaviorSanitizer into their own folder; SPIN_WERROR=1 treats
# warnings as errors (as CI does).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
werror=-DSPIN_WERROR=OFF
[ "${SPIN_WERROR:-0}" = 1 ] && werror=-DSPIN_WERROR=ON
# What the end-to-end tests, the daemon tests, the package checks and the
# style checks need (tools/debian-packages.txt).
bash "$here/tools/install_deps.sh" test daemon package style wayland-test
# The presets of CMakePresets.json: default (build/) or sanitize
# (build-sanitize/), each built and tested as its preset says.
preset=default
if [ "${SPIN_SANITIZE:-0}" = 1 ]; then
  preset=sanitize
  export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
fi
build_dir="$here/build"
[ "$preset" = default ] || build_dir="$here/build-$preset"
bash "$here/tools/build.sh" --preset "$preset" "$werror"
(cd "$here" && ctest --preset "$preset" -j "$(nproc)")
# The style of the tree and the fuzzing (about 20 s for every target at
# once), in the plain pass only.
if [ "${SPIN_SANITIZE:-0}" != 1 ]; then
  bash "$here/tools/check_style.sh"
  bash "$here/tools/fuzz.sh" 20 "$here/build-fuzz"
  # The Windows build, cross-compiled, and its tests under wine.
  bash "$here/tools/install_deps.sh" windows wine
  bash "$here/tools/windows.sh" "$here/build-windows" "$werror" >/dev/null
  bash "$here/tests/windows/wine_tests.sh" "$here/build-windows" "$build_dir"
fi

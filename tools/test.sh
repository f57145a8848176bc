#!/usr/bin/env bash
# Builds the programs and the tests, and runs the tests.
# SPIN_SANITIZE=1 builds them with AddressSanitizer and
# UndefinedBehaviorSanitizer into their own folder; SPIN_WERROR=1 treats
# warnings as errors (as CI does).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
werror=-DSPIN_WERROR=OFF
[ "${SPIN_WERROR:-0}" = 1 ] && werror=-DSPIN_WERROR=ON
# What the end-to-end tests drive the programs with.
bash "$here/tools/install_deps.sh" xvfb xdotool tmux sox imagemagick x11-apps ffmpeg
# The screen saver daemon, a window manager and a nested X server of two
# monitors for the daemon tests; dpkg-dev, man-db and libxml2-utils for the
# checks of the package; procps for pgrep.
bash "$here/tools/install_deps.sh" xscreensaver xscreensaver-data openbox xserver-xephyr x11-utils \
  dpkg-dev man-db libxml2-utils procps
# A real Wayland compositor for the Wayland host's tests: sway on its
# headless back-end, with grim for screenshots and wtype for keys.
bash "$here/tools/install_deps.sh" sway grim wtype util-linux
if [ "${SPIN_SANITIZE:-0}" = 1 ]; then
  build_dir="$here/build-sanitize"
  export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
  bash "$here/tools/build.sh" "$build_dir" -DSPIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "$werror"
else
  build_dir="$here/build"
  bash "$here/tools/build.sh" "$build_dir" -DSPIN_TESTS=ON -DSPIN_BENCH=ON "$werror"
fi
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
# Fuzzing, about 20 s for every target at once, in the plain pass only.
if [ "${SPIN_SANITIZE:-0}" != 1 ]; then
  bash "$here/tools/fuzz.sh" 20 "$here/build-fuzz"
  # The Windows build, cross-compiled, and its tests under wine.
  bash "$here/tools/install_deps.sh" mingw-w64 wine wine64 zip xvfb xdotool imagemagick x11-utils
  bash "$here/tools/windows.sh" "$here/build-windows" "$werror" >/dev/null
  bash "$here/tests/windows/wine_tests.sh" "$here/build-windows" "$build_dir"
fi

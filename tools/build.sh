#!/usr/bin/env bash
# Configures and builds the project into a build folder, or into the folder
# of one of the presets of CMakePresets.json (default, release, sanitize, ci).
# Usage: tools/build.sh BUILD_DIR [cmake options...]
#        tools/build.sh --preset NAME [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/install_deps.sh" build wayland
if [ "${1:-}" = --preset ]; then
  preset=${2:?usage: tools/build.sh --preset NAME [cmake options...]}
  shift 2
  (cd "$here" && cmake --preset "$preset" "$@" >/dev/null && cmake --build --preset "$preset" -j "$(nproc)")
  exit
fi
build_dir=${1:?usage: tools/build.sh BUILD_DIR [cmake options...]}
shift
cmake -S "$here" -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

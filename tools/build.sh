#!/usr/bin/env bash
# Configures and builds the project into a build folder.
# Usage: tools/build.sh BUILD_DIR [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
shift
bash "$here/tools/install_deps.sh" build
cmake -S "$here" -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

#!/usr/bin/env bash
# Configures and builds the project into a build folder.
# Usage: tools/build.sh BUILD_DIR [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
shift
bash "$here/tools/install_deps.sh" build-essential cmake pkg-config libsdl2-dev libpng-dev \
  libgtest-dev libbenchmark-dev libsndfile1-dev libavformat-dev libavcodec-dev libswresample-dev \
  libavutil-dev libx11-dev libxext-dev
# The Wayland host (built only where these are found).
bash "$here/tools/install_deps.sh" libwayland-dev wayland-protocols libxkbcommon-dev
cmake -S "$here" -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

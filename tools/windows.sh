#!/usr/bin/env bash
# Cross-compiles the three programs for 64-bit Windows with mingw-w64 into
# build-windows/ (or the folder given): PROGRAM.scr and PROGRAM.exe for each,
# statically linked, and spinrings-windows.zip with them and how to install.
# Usage: tools/windows.sh [BUILD_DIR] [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${1:-$here/build-windows}")
[ $# -gt 0 ] && shift
bash "$here/tools/install_deps.sh" windows
cmake -S "$here" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

package=$build_dir/package
rm -rf "$package" "$build_dir/spinrings-windows.zip"
mkdir -p "$package"
for program in spinsong spinpace spinkeys; do
  cp "$build_dir/$program.scr" "$build_dir/$program.exe" "$package/"
done
cp "$here/packaging/windows/INSTALL.txt" "$package/INSTALL.txt"
(cd "$package" && zip -q -X -9 "$build_dir/spinrings-windows.zip" ./*)
echo "$build_dir/spinrings-windows.zip"

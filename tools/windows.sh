#!/usr/bin/env bash
# Cross-compiles the programs for 64-bit Windows with mingw-w64 into
# build-windows/ (or the folder given): PROGRAM.scr and PROGRAM.exe for each,
# statically linked, each with its icon and version information, and
# spinrings-windows.zip with them, how to install them and the licences.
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
# The build's list of programs, one a line.
while read -r program; do
  cp "$build_dir/$program.scr" "$build_dir/$program.exe" "$package/"
done <"$build_dir/programs.txt"
# Text with Windows line ends, so that Notepad shows its lines.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf "$here/packaging/windows/INSTALL.txt" "$package/INSTALL.txt"
crlf "$here/LICENSE" "$package/LICENSE.txt"
crlf "$here/src/machine/display/font/LICENSE-Terminus.txt" "$package/LICENSE-Terminus.txt"
(cd "$package" && zip -q -X -9 "$build_dir/spinrings-windows.zip" ./*)
bash "$here/tests/windows/zip_contents.sh" "$build_dir"
echo "$build_dir/spinrings-windows.zip"

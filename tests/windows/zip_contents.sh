#!/usr/bin/env bash
# The Windows zip as a user unpacks it: the programs, how to install them and
# the licences, the text with Windows line ends; each program with its icon,
# the name the screen saver settings list and its version information.
# Usage: tests/windows/zip_contents.sh BUILD_DIR (the folder tools/windows.sh built)
set -euo pipefail
build=${1:?usage: zip_contents.sh BUILD_DIR}
zip=$build/spinrings-windows.zip
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s\n' INSTALL.txt LICENSE-Terminus.txt LICENSE.txt spinkeys.exe spinkeys.scr \
  spinpace.exe spinpace.scr spinsong.exe spinsong.scr >"$work/expected.txt"
unzip -Z1 "$zip" | sort >"$work/listed.txt"
diff "$work/expected.txt" "$work/listed.txt" || fail "the zip holds other files than expected"
unzip -q "$zip" -d "$work/unpacked"

for text in INSTALL.txt LICENSE.txt LICENSE-Terminus.txt; do
  [ -s "$work/unpacked/$text" ] || fail "$text is empty"
  ! grep -q -v $'\r$' "$work/unpacked/$text" || fail "$text has lines without CR LF"
done
grep -q 'SIL OPEN FONT LICENSE' "$work/unpacked/LICENSE-Terminus.txt" ||
  fail "LICENSE-Terminus.txt is not the font's licence"
grep -q 'MIT License' "$work/unpacked/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"

# Resource types at the top of the resource tree: icon (3), string table (6),
# icon group (14), version (16), manifest (24), the manifest asking for
# per-monitor DPI awareness.
for label_program in Spinsong:spinsong Spinpace:spinpace Spinkeys:spinkeys; do
  label=${label_program%%:*} program=${label_program#*:}
  for file in "$program.exe" "$program.scr"; do
    path=$work/unpacked/$file
    types=$(x86_64-w64-mingw32-objdump -p "$path" |
      sed -n '/The .rsrc Resource Directory section/,$p' |
      sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
    [ "$types" = "3 6 e 10 18 " ] ||
      fail "$file has the resource types '$types', not icon, strings, icon group, version, manifest"
    grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$path" || fail "$file is not per-monitor DPI aware"
    strings -el -n 3 "$path" >"$work/strings.txt"
    # Each value follows its name in the version block.
    grep -A1 -x FileDescription "$work/strings.txt" | grep -q "^$label: " ||
      fail "$file does not describe itself as $label"
    grep -A1 -x FileVersion "$work/strings.txt" | grep -qx "$version" ||
      fail "$file does not carry version $version"
    grep -A1 -x ProductName "$work/strings.txt" | grep -qx spinrings ||
      fail "$file does not name the product"
    grep -qx "$label" "$work/strings.txt" || fail "$file lists no name for the saver settings"
  done
done
echo "ok: the zip's files, line ends and resources"

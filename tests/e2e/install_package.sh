#!/usr/bin/env bash
# cmake --install puts every file in its standard place; cpack builds a
# Debian package with dependencies found from the linked libraries, which
# lintian finds clean and apt installs and removes cleanly; the desktop
# entries and the metainfo validate; installed programs record video with
# no build folder to fall back on. Heavy (it installs into the system):
# only in the plain test pass.
set -u
build=${1:?usage: install_package.sh BUILD_DIR}
if [ "${SPIN_SANITIZE:-0}" = 1 ]; then
  echo "SKIP: not under the sanitizers (the plain pass runs it)"
  exit 77
fi
here=$(cd "$(dirname "$0")/../.." && pwd)
bash "$here/tools/install_deps.sh" package >/dev/null ||
  { echo "FAIL: could not install lintian, desktop-file-utils and appstream"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do [ -s "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }; done
  exit 1
}
for tool in cmake cpack dpkg-deb dpkg-shlibdeps apt-get man xmllint strip lintian desktop-file-validate \
  appstreamcli ffprobe; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/test.sh installs it)"
done
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
# apt waits for its lock while another apt or dpkg holds it.
apt_get() { as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# The build's programs, one a line.
mapfile -t programs <"$build/programs.txt"
# Every file, relative to the prefix, as the layout promises it.
expected() {
  for p in "${programs[@]}"; do
    echo "bin/$p"
    echo "libexec/xscreensaver/$p"
    echo "share/applications/$p.desktop"
    echo "share/applications/screensavers/$p.desktop"
    echo "share/man/man6/$p.6.gz"
    echo "share/xscreensaver/config/$p.xml"
  done
  echo lib/spinrings/modules/libspin_video.so
  echo share/doc/spinrings/README.md
  echo share/doc/spinrings/changelog.gz
  echo share/doc/spinrings/copyright
  for size in 48 128 256; do echo "share/icons/hicolor/${size}x$size/apps/spinrings.png"; done
  echo share/icons/hicolor/scalable/apps/spinrings.svg
  echo share/metainfo/io.github.spinrings.spinrings.metainfo.xml
}
expected | sort >"$work/expected.txt"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed"
(cd "$work/prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed.txt"
diff "$work/expected.txt" "$work/installed.txt" >"$work/diff.log" ||
  fail "the install tree differs from the expected files"
prefix=$work/prefix
for p in "${programs[@]}"; do
  [ "$("$prefix/libexec/xscreensaver/$p" --version)" = "$("$prefix/bin/$p" --version)" ] ||
    fail "libexec/xscreensaver/$p does not run $p"
  grep -q '<command arg="--root"/>' "$prefix/share/xscreensaver/config/$p.xml" ||
    fail "$p.xml does not start the saver on --root"
  # Full paths, as the daemon's own entries give them, under the install's prefix.
  grep -qx "Exec=$prefix/libexec/xscreensaver/$p --root" \
    "$prefix/share/applications/screensavers/$p.desktop" ||
    fail "the screensaver entry of $p does not start it on --root"
  grep -qx "TryExec=$prefix/libexec/xscreensaver/$p" \
    "$prefix/share/applications/screensavers/$p.desktop" ||
    fail "the screensaver entry of $p does not try the saver's own path"
  grep -qx "Exec=$prefix/bin/$p" "$prefix/share/applications/$p.desktop" ||
    fail "the application entry of $p does not start it"
  man -l "$prefix/share/man/man6/$p.6.gz" 2>/dev/null >"$work/man.txt"
  for section in "EXIT STATUS" AUTHOR COPYRIGHT; do
    grep -q "^$section" "$work/man.txt" || fail "the man page of $p has no $section section"
  done
done
grep -q 'arg-set="-m"' "$prefix/share/xscreensaver/config/spinsong.xml" ||
  fail "spinsong.xml offers no melody"
! grep -q 'arg-set="-m"' "$prefix/share/xscreensaver/config/spinpace.xml" ||
  fail "spinpace.xml offers a melody it does not have"
xmllint --noout "$prefix"/share/xscreensaver/config/*.xml || fail "a config is not well-formed XML"
desktop-file-validate "$prefix"/share/applications/*.desktop \
  "$prefix"/share/applications/screensavers/*.desktop >"$work/desktop.log" 2>&1 ||
  fail "a desktop entry does not validate"
! grep -e 'error:' -e 'warning:' "$work/desktop.log" || fail "desktop-file-validate warns"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.xml >"$work/appstream.log" 2>&1 ||
  fail "the metainfo does not validate"
gzip -t "$prefix"/share/doc/spinrings/changelog.gz "$prefix"/share/man/man6/*.gz ||
  fail "a compressed file is damaged"
grep -q '^License: OFL-1.1' "$prefix/share/doc/spinrings/copyright" ||
  fail "the copyright file does not state the font's licence"

# An installed program finds the video module from its own path, whatever the
# prefix, and names no build folder to fall back on.
records() { # PROGRAM VIDEO
  (cd "$work" && SPIN_HOST=headless SPIN_UNTIL=1 SPIN_VIDEO=$2 "$1" -i >>"$work/record.log" 2>&1) &&
    [ "$(ffprobe -v error -select_streams v -show_entries stream=codec_name -of csv=p=0 "$2")" = h264 ]
}
strip -o "$work/stripped" "$prefix/bin/spinsong" # the debugging information names it, of course
grep -q -F "$(realpath "$build")" "$work/stripped" && fail "the installed program names the build folder"
mv "$prefix" "$work/moved" && prefix=$work/moved
records "$prefix/bin/spinsong" "$work/moved.mp4" ||
  fail "spinsong installed under another prefix does not record video"

# The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed"
deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
lintian --tag-display-limit 0 -I "$deb" >"$work/lintian.log" 2>&1
! grep -E '^[EW]: ' "$work/lintian.log" || fail "lintian finds errors or warnings"
dpkg-deb -f "$deb" Section | grep -qx x11 || fail "the package is not in section x11"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL"
dpkg-deb -c "$deb" | awk '{print $6}' | sed -n 's|^\./usr/||p' | grep -v -e '/$' -e '^$' | sort \
  >"$work/packaged.txt"
diff "$work/expected.txt" "$work/packaged.txt" >"$work/diff.log" ||
  fail "the package holds other files than the install tree"
if dpkg-query -W -f='${Status}' spinrings 2>/dev/null | grep -q 'install ok installed'; then
  fail "spinrings is already installed on this machine; remove it first"
fi
cp "$deb" "$work/spinrings.deb" && chmod 644 "$work/spinrings.deb" && chmod 755 "$work"
apt_get install -y -qq "$work/spinrings.deb" \
  >"$work/apt.log" 2>&1 || fail "apt could not install the package"
dpkg -L spinrings | grep -qx /usr/libexec/xscreensaver/spinsong || {
  apt_get remove -y -qq spinrings >/dev/null 2>&1
  fail "the installed package does not list /usr/libexec/xscreensaver/spinsong"
}
version_line=$(/usr/bin/spinsong --version)
records /usr/bin/spinsong "$work/installed.mp4" || {
  apt_get remove -y -qq spinrings >/dev/null 2>&1
  fail "the packaged spinsong does not record video"
}
file /usr/bin/spinsong | grep -q ', stripped' || {
  apt_get remove -y -qq spinrings >/dev/null 2>&1
  fail "the packaged spinsong is not stripped"
}
apt_get remove -y -qq spinrings \
  >>"$work/apt.log" 2>&1 || fail "apt could not remove the package"
[ "$version_line" = "spinsong $(dpkg-deb -f "$deb" Version)" ] ||
  fail "the installed spinsong says \"$version_line\""
if [ -e /usr/bin/spinsong ] || [ -e /usr/libexec/xscreensaver/spinsong ]; then
  fail "files are left behind after the removal"
fi
echo "ok"

#!/usr/bin/env bash
# cmake --install puts every file in its standard place; cpack builds a
# Debian package with dependencies found from the linked libraries, which
# apt installs and removes cleanly. Heavy (it installs into the system):
# only in the plain test pass.
set -u
build=${1:?usage: install_package.sh BUILD_DIR}
if [ "${SPIN_SANITIZE:-0}" = 1 ]; then
  echo "SKIP: not under the sanitizers (the plain pass runs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do [ -s "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }; done
  exit 1
}
for tool in cmake cpack dpkg-deb dpkg-shlibdeps apt-get man xmllint; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/test.sh installs it)"
done
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
# apt waits for its lock while another apt or dpkg holds it.
apt_get() { as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# Every file, relative to the prefix, as the layout promises it.
expected() {
  for p in spinkeys spinpace spinsong; do
    echo "bin/$p"
    echo "libexec/xscreensaver/$p"
    echo "share/applications/$p.desktop"
    echo "share/applications/screensavers/$p.desktop"
    echo "share/man/man6/$p.6"
    echo "share/xscreensaver/config/$p.xml"
  done
  echo share/doc/spinrings/LICENSE
  echo share/doc/spinrings/LICENSE-Terminus.txt
  echo share/doc/spinrings/README.md
}
expected | sort >"$work/expected.txt"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed"
(cd "$work/prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed.txt"
diff "$work/expected.txt" "$work/installed.txt" >"$work/diff.log" ||
  fail "the install tree differs from the expected files"
prefix=$work/prefix
for p in spinkeys spinpace spinsong; do
  [ "$("$prefix/libexec/xscreensaver/$p" --version)" = "$("$prefix/bin/$p" --version)" ] ||
    fail "libexec/xscreensaver/$p does not run $p"
  grep -q '<command arg="--root"/>' "$prefix/share/xscreensaver/config/$p.xml" ||
    fail "$p.xml does not start the saver on --root"
  grep -qx 'Categories=Screensaver;' "$prefix/share/applications/screensavers/$p.desktop" ||
    fail "the screensaver entry of $p is not in the Screensaver category"
  # By name: the package installs under another prefix than the build's.
  grep -qx "Exec=$p --root" "$prefix/share/applications/screensavers/$p.desktop" ||
    fail "the screensaver entry of $p does not start it on --root"
  grep -q "^Exec=$p\$" "$prefix/share/applications/$p.desktop" ||
    fail "the application entry of $p does not start it"
  man -l "$prefix/share/man/man6/$p.6" 2>/dev/null | grep -q "EXIT STATUS" ||
    fail "the man page of $p does not render with an exit status"
done
grep -q 'arg-set="-m"' "$prefix/share/xscreensaver/config/spinsong.xml" ||
  fail "spinsong.xml offers no melody"
! grep -q 'arg-set="-m"' "$prefix/share/xscreensaver/config/spinpace.xml" ||
  fail "spinpace.xml offers a melody it does not have"
xmllint --noout "$prefix"/share/xscreensaver/config/*.xml || fail "a config is not well-formed XML"

# The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed"
deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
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
apt_get remove -y -qq spinrings \
  >>"$work/apt.log" 2>&1 || fail "apt could not remove the package"
[ "$version_line" = "spinsong $(dpkg-deb -f "$deb" Version)" ] ||
  fail "the installed spinsong says \"$version_line\""
[ ! -e /usr/bin/spinsong ] && [ ! -e /usr/libexec/xscreensaver/spinsong ] ||
  fail "files are left behind after the removal"
echo "ok"

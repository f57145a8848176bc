#!/usr/bin/env bash
# Installs the Debian packages of the groups named on the command line
# (tools/debian-packages.txt) that are missing: with apt-get when run as
# root, else through sudo (and says so). apt waits for its lock when another
# apt or dpkg holds it.
# Usage: tools/install_deps.sh GROUP...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list="$here/debian-packages.txt"
[ $# -gt 0 ] || {
  echo "usage: tools/install_deps.sh GROUP... (groups in $list)" >&2
  exit 2
}

# The packages of one group: its line and the indented lines after it.
packages_of() {
  awk -v group="$1" '
    { sub(/#.*/, "") }
    /^[^ \t]/ { inside = 0 }
    /^[^ \t][^:]*:/ { name = $0; sub(/:.*/, "", name); if (name == group) { inside = 1; found = 1; sub(/^[^:]*:/, "") } }
    inside { for (i = 1; i <= NF; i++) print $i }
    END { exit !found }' "$list"
}

wanted=()
for group in "$@"; do
  group_packages=$(packages_of "$group") || {
    echo "install_deps.sh: no group '$group' in $list" >&2
    exit 2
  }
  read -r -d '' -a found <<<"$group_packages" || true
  wanted+=("${found[@]}")
done

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  echo "(not root: using sudo for apt-get)"
  as_root=(sudo)
fi
wait_lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${wait_lock[@]}" update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" install -y -qq "${missing[@]}"

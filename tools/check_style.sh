#!/usr/bin/env bash
# Checks the style of the tree without changing it: every C++ file as
# clang-format (.clang-format) would write it, every shell script clean for
# the shell check (.shellcheckrc). Prints what differs; exits 1 when
# anything does.
# Usage: tools/check_style.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/install_deps.sh style

# The tracked files (all files when this is no git checkout).
files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files
  else
    find . -type f ! -path './build*' ! -path '*/node_modules/*' | sed 's|^\./||'
  fi
}
mapfile -t all < <(files)
sources=()
scripts=()
for file in "${all[@]}"; do
  [ -f "$file" ] || continue
  case $file in
    *.cpp | *.h) sources+=("$file") ;;
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -q '^#!.*\(bash\|/sh\)' && scripts+=("$file") ;;
  esac
done

status=0
echo "clang-format: ${#sources[@]} C++ files"
clang-format --dry-run -Werror "${sources[@]}" || status=1
echo "shellcheck: ${#scripts[@]} shell scripts"
shellcheck -x "${scripts[@]}" || status=1
[ "$status" -eq 0 ] && echo "style: clean"
exit "$status"

#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for SECONDS (default 20), all
# at once, starting from a copy of its seed corpus. Prints the executions
# each reached; exits 1 when one found a crash, a failed check or a slow
# input (its reproducer is kept in BUILD_DIR/findings/). SPIN_WERROR=1
# treats warnings as errors, as in tools/test.sh.
# Usage: tools/fuzz.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build_dir=${2:-$here/build-fuzz}
bash "$here/tools/install_deps.sh" fuzz
werror=-DSPIN_WERROR=OFF
[ "${SPIN_WERROR:-0}" = 1 ] && werror=-DSPIN_WERROR=ON
CC=clang CXX=clang++ bash "$here/tools/build.sh" "$build_dir" -DSPIN_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build_dir/findings"
names=()
for source in "$here"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  names+=("$name")
  mkdir -p "$work/$name"
  cp "$here/tests/fuzz/corpus/$name/"* "$work/$name/"
  "$build_dir/tests/fuzz/fuzz_$name" "$work/$name" -max_total_time="$seconds" -timeout=5 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build_dir/findings/$name-" \
    >"$work/$name.log" 2>&1 &
done
failed=0
wait || true
for name in "${names[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' || true)
  if grep -q -e 'ERROR: libFuzzer' -e 'ERROR: AddressSanitizer' -e 'runtime error' -e '==ERROR' \
    "$work/$name.log" || [ -z "$runs" ]; then
    echo "FAIL: $name"
    tail -n 30 "$work/$name.log"
    failed=1
  else
    printf '%-14s %12s executions in %s s\n' "$name" "$runs" "$seconds"
  fi
done
exit "$failed"

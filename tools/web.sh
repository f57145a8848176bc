#!/usr/bin/env bash
# Builds the web page (HTML, JavaScript and WebAssembly, static files only)
# into build-web/.
# Usage: tools/web.sh [--serve [PORT]] [--bench]
#   --serve  also serves the page on http://127.0.0.1:PORT/ (default 8613)
#   --bench  also runs the speed benchmark in headless chromium
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build-web"
serve=0
port=8613
bench=0
while [ $# -gt 0 ]; do
  case $1 in
    --serve)
      serve=1
      if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    --bench) bench=1 ;;
    *) echo "usage: tools/web.sh [--serve [PORT]] [--bench]" >&2; exit 2 ;;
  esac
  shift
done

bash "$here/tools/install_deps.sh" web
# Debian's emscripten finds its JavaScript helpers (acorn) only here.
export NODE_PATH=/usr/share/nodejs
werror=-DSPIN_WERROR=OFF
[ "${SPIN_WERROR:-0}" = 1 ] && werror=-DSPIN_WERROR=ON  # as CI builds
emcmake cmake -S "$here/web" -B "$out" -DCMAKE_BUILD_TYPE=Release "$werror" >/dev/null
cmake --build "$out" -j "$(nproc)"
echo "The page is in $out: open $out/index.html in a browser (or use --serve)."

if [ "$bench" = 1 ]; then
  bash "$here/tests/web/run.sh" --bench
fi
if [ "$serve" = 1 ]; then
  echo "Serving on http://127.0.0.1:$port/ (Ctrl+C ends it)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi

#!/usr/bin/env bash
# Builds the web page (build/web/index.html: the core compiled by emscripten, with the page's HTML, CSS and
# JavaScript, all in one file) and serves it on this machine until Ctrl+C, printing its address.
#   bash scripts/web.sh               build, then serve on 127.0.0.1 (PORT, default 8019)
#   bash scripts/web.sh --build-only  build only (scripts/test.sh, scripts/release.sh)
# The page needs no server: build/web/index.html also works opened as a file, offline.
set -euo pipefail
cd "$(dirname "$0")/.."

# emcc runs its JavaScript tools with the node on PATH; one that is not Debian's own finds Debian's
# modules (acorn) only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Emscripten keeps its compiled system libraries in a cache; where the system's is not ours to write,
# one in the build folder.
if [ ! -w "$(em-config CACHE 2>/dev/null || echo /nonexistent)" ]; then
  export EM_CACHE="$PWD/build/emscripten-cache"
fi

tree=build/wasm
[ -f "$tree/CMakeCache.txt" ] || emcmake cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=MinSizeRel -DSONOREL_TESTS=OFF >/dev/null
cmake --build "$tree" -j "$(nproc)"
page=build/web/index.html
echo "web: $page ($(stat -c %s "$page") bytes)"

[ "${1:-}" = "--build-only" ] && exit 0
port=${PORT:-8019}
echo "web: serving build/web at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web

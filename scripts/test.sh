#!/usr/bin/env bash
# Installs what is missing, builds every tree (native, i686 and x86_64 MinGW, fuzzers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
bash scripts/setup.sh

jobs=$(nproc)
# Everything is installed now, so the native tree leaves nothing out (a tree from `cmake --preset native`
# on a machine without the extras is configured again).
sonorel_tree native -DSONOREL_REQUIRE_ALL=ON
sonorel_tree i686
sonorel_tree x86_64
sonorel_tree fuzz

for tree in native i686 x86_64 fuzz; do
  echo "== build $tree"
  cmake --build --preset "$tree" -j "$jobs"
done

# The Windows tests need a display: a private Xvfb for this run. One wineserver per prefix for the whole
# run, so that every Wine start after the first is quick.
cleanup() {
  for tree in i686 x86_64; do
    sonorel_wine_stop "$PWD/build/$tree/wineprefix"
  done
  sonorel_stop_display
}
trap cleanup EXIT
sonorel_start_display
wine_trees="x86_64"
if sonorel_runs_32bit; then
  wine_trees="i686 x86_64"
else
  echo "note: this kernel cannot run 32-bit programs; the i686 tree is built but its tests run only in x86_64"
fi
for tree in $wine_trees; do
  (
    sonorel_wine_arch "$tree"
    sonorel_wine_env "$PWD/build/$tree/wineprefix" "${SONOREL_LOCALE:-ja_JP.UTF-8}"
    sonorel_wine_prefix >/dev/null 2>&1
    sonorel_wine_start
    sonorel_wine_services
  )
done

status=0
for tree in native $wine_trees; do
  echo "== test $tree"
  ctest --preset "$tree" || status=1
done
bash tests/e2e/run.sh || status=1

# The web page: built by emscripten, tested in headless Chromium against the native sonorel-cli.
echo "== web"
bash scripts/web.sh --build-only || status=1
/usr/bin/python3 tests/web/test_page.py --page build/web/index.html --cli build/native/cli/sonorel-cli || status=1

echo "== fuzz (bounded)"
bash scripts/fuzz.sh 20 || status=1

exit $status

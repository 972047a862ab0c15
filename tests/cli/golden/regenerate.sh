#!/usr/bin/env bash
# Regenerates expected/ from the sonorel-cli of the native tree: run it only when a change of the program's
# output is meant, and read the diff before committing it. Builds the native tree's cli_tests first.
#   bash tests/cli/golden/regenerate.sh [BUILD_DIR]     (default build/native)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${1:-$root/build/native}"
[ -d "$build" ] || cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j2 --target cli_tests sonorel-cli >/dev/null
rm -f "$here"/expected/*
mkdir -p "$here/expected"
SONOREL_GOLDEN_UPDATE=1 "$build/tests/cli/cli_tests" --gtest_filter='CliGolden.*' >/dev/null
echo "expected/: $(ls "$here/expected" | wc -l) outcomes written"
git -C "$root" status --short -- "$here/expected" | head -20

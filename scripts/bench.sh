#!/usr/bin/env bash
# Benchmarks (not part of the tests): the keystroke path, INI load and save of 10,000 presets, SMF
# serialisation of 100,000 events, the tune written into songs of 64 KiB to 4 MiB, the tuning set of a
# temperament with its hex text, and the command line
# against Python's mido on a 10,000-pitch sweep and on writing the tune into a 1 MiB song.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
bash scripts/setup.sh
sonorel_tree bench
cmake --build --preset bench -j "$(nproc)"
for target in bench_tune bench_ini bench_smf bench_song bench_temper; do
  "build/bench/bench/$target" "$@"
done
/usr/bin/python3 bench/cli_vs_mido.py --cli build/bench/cli/sonorel-cli
/usr/bin/python3 bench/song_vs_mido.py --cli build/bench/cli/sonorel-cli

#!/usr/bin/env bash
# Regenerates tests/turn/golden_digest.txt: the hash of the world at the end of
# every year of a 50-year headless run of the first scenario with seed 7, from an
# optimised build. Do it only when a change of the game's outcomes is meant, and
# give the reason in the commit's message.
# Usage: scripts/golden_digest.sh [years]
set -euo pipefail
cd "$(dirname "$0")/.."
years=${1:-50}
jobs=${ZM_JOBS:-$(nproc)}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZM_SANITIZE=OFF -DZM_BENCH=ON >/dev/null
cmake --build build-release -j "$jobs" --target zm_headless sample
build-release/bench/zm_headless --sample build-release/sample --scenario 1 --seed 7 \
  --months $(( years * 12 )) --digest tests/turn/golden_digest.txt >/dev/null
echo "tests/turn/golden_digest.txt: $(grep -c '^[0-9]' tests/turn/golden_digest.txt) years"

#!/usr/bin/env bash
# The long soak, run by a maintainer (CI runs the short form: two years of every
# scenario under the sanitizers and the first years of the golden digest). Builds
# the game optimised in build-release/ and runs every scenario for 50 game years
# with the world checker after every month, then the whole 50-year golden digest of
# the first scenario.
# Usage: scripts/soak.sh [--long] [years]
#   --long   two seeds per scenario in place of one
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=1
if [ "${1:-}" = "--long" ]; then
  seeds=2
  shift
fi
years=${1:-50}
jobs=${ZM_JOBS:-$(nproc)}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZM_SANITIZE=OFF -DZM_BENCH=ON >/dev/null
cmake --build build-release -j "$jobs" --target test_turn sample
cd build-release/tests
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ZM_SAMPLE_DIR=$PWD/../sample
start=$(date +%s)
ZM_SOAK_YEARS=$years ZM_SOAK_SEEDS=$seeds ZM_GOLDEN_YEARS=$years \
  ./test_turn --gtest_filter='HeadlessSoak.*'
echo "soak of $years years, $seeds seed(s) per scenario: $(( $(date +%s) - start )) s"

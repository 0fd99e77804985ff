#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short fixed time.
# Usage: scripts/fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DZM_FUZZ=ON -DZM_TESTS=OFF -DZM_BENCH=OFF >/dev/null
targets=$(cd fuzz && ls *_fuzz.cpp 2>/dev/null | sed 's/\.cpp$//')
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
cmake --build build-fuzz -j "$(nproc)" --target $targets
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in $targets; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "fuzzing $t for ${seconds}s"
  build-fuzz/fuzz/$t -max_total_time="$seconds" -seed=1 -print_final_stats=0 "$corpus" 2>build-fuzz/$t.log \
    || { tail -50 build-fuzz/$t.log; echo "fuzz target $t failed"; exit 1; }
done

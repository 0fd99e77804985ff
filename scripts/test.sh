#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZM_SANITIZE=ON -DZM_BENCH=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
cmake --build build-test -j "$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-test
ctest --output-on-failure -j "$jobs" --timeout 300
# Each test program once more whole, in one process and in a shuffled order, so that
# no test leans on what another left behind. The seed is printed for a rerun.
seed=${ZM_SHUFFLE_SEED:-$(( $(date +%s) % 100000 + 1 ))}
echo "Whole test programs in shuffled order (seed $seed)"
for t in tests/test_*; do
  [ -x "$t" ] && [ -f "$t" ] || continue
  name=$(basename "$t")
  (cd tests && ZM_SAMPLE_DIR=$PWD/../sample "./$name" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 \
     >"$name.shuffled.log" 2>&1) \
    || { tail -n 40 "tests/$name.shuffled.log"; echo "$name failed in shuffled order (seed $seed)"; exit 1; }
  echo "$name: $(tail -n 1 "tests/$name.shuffled.log")"
done
cd ..
# Every reader of outside files has a fuzz target; each runs for a short fixed time.
bash scripts/fuzz.sh 15

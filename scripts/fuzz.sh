#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short fixed time.
# Each target starts from its seed corpus: the sample generator writes an
# installation into a temporary folder, and zm_fuzz_seeds writes every target's
# seeds into a folder of its own, from the files of the installation that the
# target's reader reads and from inputs of its own. The test build replays the same
# corpora (fuzz/CMakeLists.txt). Nothing generated stays outside build-fuzz/.
# Usage: scripts/fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DZM_FUZZ=ON -DZM_TESTS=OFF -DZM_BENCH=OFF >/dev/null
targets=$(cd fuzz && ls *_fuzz.cpp 2>/dev/null | sed 's/\.cpp$//')
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
cmake --build build-fuzz -j "$(nproc)" --target $targets zm_sample zm_fuzz_seeds

seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
# The generators are built with the sanitizers of this tree; what they leave to the
# end of the process is not a finding.
ASAN_OPTIONS=detect_leaks=0 build-fuzz/tools/zm_sample "$seeds/sample" >/dev/null
ASAN_OPTIONS=detect_leaks=0 build-fuzz/tools/zm_fuzz_seeds "$seeds/sample" "$seeds"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The targets write each input as a file of their host's folder: in memory, where the
# system offers a place there.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
for t in $targets; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus" "$seeds/$t"
  echo "fuzzing $t for ${seconds}s"
  # New inputs go to the first folder; the seeds are read from the second.
  # The graphics manager keeps its picture cache from one input to the next, so the
  # allocation counts never balance and the fuzzer would run a whole leak scan after
  # most inputs; its leaks are checked by the test suite instead.
  flags=()
  [ "$t" = grpmgr_fuzz ] && flags=(-detect_leaks=0)
  build-fuzz/fuzz/$t -max_total_time="$seconds" -seed=1 -print_final_stats=1 "${flags[@]}" "$corpus" "$seeds/$t" \
    2>build-fuzz/$t.log || { tail -50 build-fuzz/$t.log; echo "fuzz target $t failed"; exit 1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' build-fuzz/$t.log)
  echo "  $t: ${runs:-?} runs"
done

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short fixed time.
# Each target starts from seeds of valid files: the sample generator writes an
# installation into a temporary folder, and the files each reader reads are copied
# into that target's seed folder (with the generator's extra seeds for the files
# the installation lacks). Nothing generated stays outside build-fuzz/.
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
# The generator is built with the sanitizers of this tree; what it leaves to the
# end of the process is not a finding.
ASAN_OPTIONS=detect_leaks=0 build-fuzz/tools/zm_sample "$seeds/sample" >/dev/null
ASAN_OPTIONS=detect_leaks=0 build-fuzz/tools/zm_fuzz_seeds "$seeds/extra"
sample=$seeds/sample
extra=$seeds/extra
# seed TARGET FILE...: copies the files that exist into the target's seed folder.
seed() {
  local target=$1
  shift
  mkdir -p "$seeds/$target"
  for f in "$@"; do
    if [ -f "$f" ]; then cp "$f" "$seeds/$target/"; fi
  done
}
seed mapdata_fuzz "$extra"/map*.bin
seed pack_fuzz "$sample/GRPPAL.KDX" "$sample/MESSAGE.KDX" "$sample/KAMON.KDX" \
     "$extra/records.kdx" "$extra/pictures.kdx" "$extra/compressed.kdx"
seed grpmgr_fuzz "$sample/GRPPAL.KDX" "$sample/KAMON.KDX" "$extra/pictures.kdx"
# The installation's frame and tile packs are large: the generator's cut-down packs
# of the same shape read many times faster.
seed image_pack_fuzz "$extra/winframe.kdx" "$extra/maptiles.kdx"
seed format_fuzz
# The message target reads a whole message file after a first byte that is even.
seed message_fuzz
{ printf '\0'; cat "$sample/MESSAGE.KDX"; } >"$seeds/message_fuzz/MESSAGE.KDX"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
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

#!/usr/bin/env bash
# Installs what is missing, builds the game, writes the sample installation and
# starts the game in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZM_TESTS=OFF -DZM_BENCH=OFF
cmake --build build --target Zanmaru sample
cd build/sample
exec ../app/Zanmaru

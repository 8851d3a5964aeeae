#!/usr/bin/env bash
# Builds the game (Release) and starts it. Arguments go to the game (see --help).
# Without a display it says so and runs the headless game.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
bash scripts/install-deps.sh
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBLOCKHAUL_BUILD_TESTS=OFF -DBLOCKHAUL_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target blockhaul
exec ./build/release/app/blockhaul "$@"

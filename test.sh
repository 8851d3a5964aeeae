#!/usr/bin/env bash
# Builds everything and runs every test through ctest; the exit code is the result.
# Two configurations: the full one (window, GPU and audio backends; render tests under
# Xvfb when there is no display) and the headless-only one that proves the game builds
# and runs without GL, GLFW and OpenAL.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

bash scripts/install-deps.sh

jobs=${BLOCKHAUL_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_DIR="${CCACHE_DIR:-${HOME:-/tmp}/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# Optimised like a release, but with assertions kept and no debug info: debug info
# roughly doubles what the compiler and linker write, and tests need neither.
configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2 "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

configure_and_build build/test
configure_and_build build/headless -DBLOCKHAUL_HEADLESS_ONLY=ON -DBLOCKHAUL_BUILD_BENCH=OFF

run_ctest() {
  (cd "$1" && ctest --output-on-failure -j"$jobs" --timeout 600)
}

status=0
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "cd build/test && ctest --output-on-failure -j$jobs --timeout 600" || status=1
else
  run_ctest build/test || status=1
fi
# The headless build runs with no display at all, as a server would.
env -u DISPLAY -u WAYLAND_DISPLAY bash -c "cd build/headless && ctest --output-on-failure -j$jobs --timeout 600" || status=1
exit $status

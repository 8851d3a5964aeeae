#!/usr/bin/env bash
# Builds everything and runs every test through ctest; the exit code is the result.
# Three native configurations, all with warnings as errors, and the browser build:
#  - build/test: g++, the full game (window, GPU and audio backends; render tests under
#    Xvfb when there is no display) and the benches;
#  - build/headless: g++ without GL, GLFW and OpenAL, proving the game builds and runs
#    without them;
#  - build/sanitize: clang, the full game with AddressSanitizer, LeakSanitizer and
#    UndefinedBehaviorSanitizer, so every test also runs under them. Any finding aborts
#    the test that caused it;
#  - build/web-obj: the browser build (build/web/), played in a phone-sized headless
#    Chromium by tests/web/browser_test.js.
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

# The sanitizers stop at the first finding, and leaks count. Test discovery at build time
# runs the programs too, so these hold for the build as well. Nothing is suppressed.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

configure_and_build build/test
configure_and_build build/headless -DBLOCKHAUL_HEADLESS_ONLY=ON -DBLOCKHAUL_BUILD_BENCH=OFF
# -O1 and line tables only: sanitized code is slow to build at -O2, and line numbers are
# all a finding's stack needs.
CC=clang CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Release -DBLOCKHAUL_SANITIZE=ON \
  -DBLOCKHAUL_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -gline-tables-only" >/dev/null
cmake --build build/sanitize -j"$jobs"

# ctest_in DIR [VAR=VALUE...]: every test of one build, with the given environment.
ctest_in() {
  local dir=$1; shift
  (cd "$dir" && env "$@" ctest --output-on-failure -j"$jobs" --timeout 600)
}
# Render tests need a display: a virtual one when there is none.
ctest_with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f ctest_in); jobs=$jobs; ctest_in $*"
  else
    ctest_in "$@"
  fi
}

# The sanitized tests draw with Mesa's software driver. EGL loads it when a window opens
# and unloads it when the window closes, while memory it allocated is still held from its
# own globals; LeakSanitizer would report that memory as leaked from an unknown module.
# Loading the driver for the whole process keeps it mapped, so those blocks stay reachable.
sanitize_env=(LIBGL_ALWAYS_SOFTWARE=1)
for driver in /usr/lib/*/dri/swrast_dri.so; do
  [ -e "$driver" ] && sanitize_env+=(LD_PRELOAD="$driver") && break
done

status=0
ctest_with_display build/test || status=1
ctest_with_display build/sanitize "${sanitize_env[@]}" || status=1
# The headless build runs with no display at all, as a server would.
(unset DISPLAY WAYLAND_DISPLAY; ctest_in build/headless) || status=1

# The browser build, and the game played in it. A missing compiler, browser or npm
# package fails here (install-deps.sh installs them), never skips.
if ./web.sh --no-deps; then
  node tests/web/browser_test.js build/web --screenshot build/web-test-screenshot.png || status=1
else
  echo "The browser build failed" >&2
  status=1
fi
exit $status

#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html, app.js, app.wasm and
# app.data, the packed data), with Debian's WebAssembly compiler.
#   ./web.sh                 build
#   ./web.sh --serve [PORT]  build, then serve build/web/ on http://127.0.0.1:PORT/ (8080)
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

serve=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    --no-deps) BLOCKHAUL_SKIP_DEPS=1 ;;
    -h|--help) sed -n 2,5p "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: the port must be 1-65535, not $port" >&2
  exit 2
fi

[ "${BLOCKHAUL_SKIP_DEPS:-0}" = 1 ] || bash scripts/install-deps.sh
for tool in emcmake em++; do
  command -v "$tool" >/dev/null || { echo "web.sh: '$tool' is missing (Debian package emscripten; run scripts/install-deps.sh)" >&2; exit 1; }
done

# Debian's compiler finds its JavaScript parser among Debian's Node.js modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${BLOCKHAUL_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_DIR="${CCACHE_DIR:-${HOME:-/tmp}/.cache/ccache}"
# Only the game is built for the browser: no tests, tools or benchmarks.
emcmake cmake -S . -B build/web-obj -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  -DCMAKE_C_FLAGS_RELEASE=-O2 -DBLOCKHAUL_WEB_SITE_DIR="$root/build/web" >/dev/null
cmake --build build/web-obj -j"$jobs" --target blockhaul

# What a player downloads, compressed as a server sends it, against the 1.5 MB budget.
total=0
line="bundle (gzip -9):"
for f in app.wasm app.js app.data index.html; do
  size=$(gzip -9c "build/web/$f" | wc -c)
  total=$((total + size))
  line+=" $f $((size / 1024)) KB,"
done
budget=$((1536 * 1024))
echo "$line total $((total / 1024)) KB of the $((budget / 1024)) KB budget ($((100 * total / budget))%)"

if [ "$serve" = 1 ]; then
  echo "Serving build/web/ on http://127.0.0.1:$port/ (Ctrl+C stops it)"
  exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
fi

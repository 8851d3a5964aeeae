#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing, and
# the browser test's npm packages (the versions in tests/web/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential clang cmake ccache pkg-config git
  nlohmann-json3-dev libstb-dev libglm-dev
  libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  emscripten node-acorn chromium python3)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser test needs Node.js 20 or later with npm; the machine's own, else Debian's.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "The browser test needs Node.js 20 or later; this machine has $(node --version)" >&2
  exit 1
fi
# npm ci installs exactly the locked versions; it runs again only when the lock changed.
web=tests/web
stamp=$web/node_modules/.installed-from-lock
if ! cmp -s "$web/package-lock.json" "$stamp" 2>/dev/null; then
  echo "Installing the browser test's npm packages"
  (cd "$web" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
  cp "$web/package-lock.json" "$stamp"
fi

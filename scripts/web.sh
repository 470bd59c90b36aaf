#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game as a web page, in build-web/:
#   ./scripts/web.sh build   builds index.html (with rozed.js, .wasm, .data) and rozed.html (one file)
#   ./scripts/web.sh         builds them and serves build-web/ on localhost
#   ./scripts/web.sh test    builds them and runs the browser test (tests/web)
# Installs what is missing from Debian (with sudo unless root): emscripten,
# nodejs, npm and the native tools; for the test also chromium. npm brings
# the build's minifier (frontends/web) and the test's browser driver
# (tests/web), each from its committed lock file.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$root/build-web
command=${1:-serve}

wanted="cmake g++ ninja-build pkg-config libpng-dev emscripten nodejs"
[ "$command" = test ] && wanted="$wanted chromium"
missing=""
for package in $wanted; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
if ! command -v npm > /dev/null; then missing="$missing npm"; fi
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then apt_get="apt-get"; else apt_get="sudo apt-get"; fi
  $apt_get update -qq || true
  DEBIAN_FRONTEND=noninteractive $apt_get install -y -qq $missing
fi

# The asset compiler and the data directory, built natively once.
cmake -S . -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROZED_SDL=OFF -DROZED_TESTS=OFF \
  -DROZED_WERROR="${ROZED_WERROR:-OFF}" > /dev/null
cmake --build "$out/native" --target gamedata rozed_machine rozed-headless

# From the committed lock file, again whenever it changes.
npm_ci() {
  if [ ! -f "$1/node_modules/.package-lock.json" ] || [ "$1/package-lock.json" -nt "$1/node_modules/.package-lock.json" ]; then
    (cd "$1" && npm ci --no-audit --no-fund)
  fi
}
npm_ci frontends/web

# emscripten, offline: its cache (system libraries, built on the first link)
# lives in the build tree and is never downloaded.
export EM_CACHE=$out/em-cache
export EM_FROZEN_CACHE=
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S frontends/web -B "$out/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DROZED_NATIVE_BUILD="$out/native" \
  -DROZED_WEB_OUT="$out" -DROZED_WERROR="${ROZED_WERROR:-OFF}" > /dev/null
cmake --build "$out/obj"

case $command in
  build) ;;
  serve) exec node frontends/web/serve.mjs "$out" "${PORT:-8080}" ;;
  test)
    npm_ci tests/web
    cd tests/web
    node webTest.mjs "$out"
    ;;
  *) echo "usage: scripts/web.sh [build|serve|test]" >&2; exit 2 ;;
esac

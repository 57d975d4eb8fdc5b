#!/usr/bin/env bash
# build-web.sh [NATIVE_BUILD [WEB_BUILD]] -- builds the browser version: first
# the native image generator (in ./build by default), then the program with
# emscripten (in ./build-web by default). The site is WEB_BUILD/site: our
# page, veltmoor.js, veltmoor.wasm and the three images, to be served as it
# is by any web server; nothing in it comes from another host. The test
# build beside it (WEB_BUILD/test-site) is for the tests only.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
native=$(realpath -m "${1:-$root/build}")
web=$(realpath -m "${2:-$root/build-web}")
jobs=$(nproc)

"$root/scripts/deps.sh" run web
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native"
fi
cmake --build "$native" -j"$jobs" --target veltmoor-images

# Debian's emscripten finds its own JavaScript tools through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$web" -DCMAKE_BUILD_TYPE=Release -DVELTMOOR_NATIVE_BUILD="$native" \
    >/dev/null
cmake --build "$web" -j"$jobs"
echo "Site: $web/site"

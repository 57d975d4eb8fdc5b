#!/usr/bin/env bash
# bench-web.sh -- the browser version at its limits, in chromium (headless,
# SwiftShader) and Firefox ESR (headed on a private Xvfb, Mesa): start-up
# beside a replay of the program's own first-frame WebGL calls, and the
# renderer's frame beside the same frame from prepared buffers
# (bench/web_replay.js); then the sizes, the title's rate and the other
# figures of bench/web_figures.js (chromium).
#
# Usage: scripts/bench-web.sh
#   NATIVE_BUILD  the native build with the image generator (default: build)
#   WEB_BUILD     the browser build (default: build-web)
#   BENCH_ROUNDS  alternating start-up rounds per engine (default: 15)
# The figures go to stdout and to $WEB_BUILD/bench-results.txt.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
native=${NATIVE_BUILD:-$repo/build}
web=${WEB_BUILD:-$repo/build-web}
rounds=${BENCH_ROUNDS:-15}

"$repo/scripts/deps.sh" test web
"$repo/scripts/build-web.sh" "$native" "$web" >/dev/null
"$repo/tests/web/install_driver.sh" "$web" >/dev/null
export NODE_PATH=$web/test-driver/node_modules
{
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    for engine in chromium firefox; do
        node "$repo/bench/web_replay.js" "$web" "$engine" "$rounds"
    done
    node "$repo/bench/web_figures.js" "$web"
} | tee "$web/bench-results.txt"

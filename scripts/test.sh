#!/usr/bin/env bash
# test.sh -- installs what is missing, builds everything in ./build and runs
# every test headless, in parallel; the window tests start their own X servers.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build"
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"

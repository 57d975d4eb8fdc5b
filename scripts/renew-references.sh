#!/bin/sh
# renew-references.sh -- captures every named view again into
# tests/visual/reference, after a change that is meant to alter the picture.
# Usage: scripts/renew-references.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}

# The capture tool draws headless through EGL (the test set has it); a build
# folder that is not configured yet is configured as scripts/run.sh does.
"$root/scripts/deps.sh" test
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target veltmoor-capture veltmoor_run_images
"$build/tools/capture/veltmoor-capture" --view all --images "$build/run" \
    --out "$root/tests/visual/reference" >/dev/null
echo "references renewed in tests/visual/reference; look at them before committing:"
git -C "$root" status --short -- tests/visual/reference

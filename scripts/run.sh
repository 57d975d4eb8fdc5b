#!/usr/bin/env bash
# run.sh -- installs what is missing, builds Veltmoor in ./build and starts it
# in build/run, the folder that holds the program and its images. Without a
# display it runs Veltmoor on a virtual X server for a few seconds and saves a
# screenshot to build/veltmoor-screenshot.png.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF
cmake --build "$build" -j"$(nproc)" --target veltmoor

cd "$build/run"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./veltmoor
fi

echo "No display found: running Veltmoor on a virtual X server for 5 seconds."
shot="$build/veltmoor-screenshot.png"
source "$root/scripts/lib/xvfb.sh"
cleanup() {
    [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb 1280x1024x24

./veltmoor &
program=$!
sleep 5
if ! kill -0 "$program" 2>/dev/null; then
    wait "$program" || true
    program=
    echo "Veltmoor ended early." >&2
    exit 1
fi
import -window root -crop 1000x400+0+0 +repage "$shot"
echo "Screenshot saved: $shot"
kill -TERM "$program"
wait "$program" || true
program=

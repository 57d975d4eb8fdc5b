#!/bin/sh
# capture-views.sh -- captures the named views and makes the README's
# pictures in docs/images: the start view as it runs (frame 90) at full
# size, the other views (the first frame among them) at half size, and
# flight.gif from every 4th frame of the flight.
# Usage: scripts/capture-views.sh [BUILD_DIR]   (default: build)
# Needs ImageMagick's convert (scripts/deps.sh installs it with the rest).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
capture="$build/tools/capture/veltmoor-capture"
images="$root/docs/images"
# No time stamps in what convert writes, so equal pictures give equal files.
stable="-strip -define png:exclude-chunks=date,time"

# The capture tool draws headless through EGL (the test set has it); a build
# folder that is not configured yet is configured as scripts/run.sh does.
"$root/scripts/deps.sh" test
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target veltmoor-capture veltmoor_run_images
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$capture" --view start --view start-90 --view rocket --view mirror --view planet \
    --images "$build/run" --out "$frames" >/dev/null
"$capture" --view flight --frames 4-220/4 --images "$build/run" --out "$frames" >/dev/null

mkdir -p "$images"
cp "$frames/start-90.png" "$images/start-90.png"
for view in start rocket mirror planet; do
    convert "$frames/$view.png" -resize 50% $stable "$images/$view.png"
done
convert -delay 8 -loop 0 "$frames"/flight-*.png -resize 40% -layers Optimize "$images/flight.gif"
echo "pictures written to docs/images"

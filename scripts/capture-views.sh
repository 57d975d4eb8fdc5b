#!/bin/sh
# capture-views.sh -- captures every named view into docs/images and makes
# the README's pictures: the views, and flight.gif from frames of the flight.
# Usage: scripts/capture-views.sh [BUILD_DIR]   (default: build)
# Needs ImageMagick's convert.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
capture="$build/tools/capture/veltmoor-capture"
images="$root/docs/images"

cmake --build "$build" --target veltmoor-capture veltmoor_run_images
mkdir -p "$images"
"$capture" --view start --view start-90 --view rocket --view mirror --view planet \
    --images "$build/run" --out "$images" >/dev/null

# The flight, every 4th frame, as a half-size animated GIF.
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$capture" --view flight --frames 4-220/4 --images "$build/run" --out "$frames" >/dev/null
convert -delay 8 -loop 0 "$frames"/flight-*.png -resize 50% -layers Optimize \
    "$images/flight.gif"
echo "pictures written to docs/images"

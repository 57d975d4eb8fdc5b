#!/usr/bin/env bash
# run-web.sh [PORT] -- builds the browser version (scripts/build-web.sh) and
# serves its site on 127.0.0.1 (port 8000 by default) until Ctrl+C; open the
# address it prints. Without a display it also opens the page in headless
# chromium for a few seconds and saves a screenshot to
# build-web/veltmoor-web-screenshot.png.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web="$root/build-web"
port="${1:-8000}"

"$root/scripts/build-web.sh" "$root/build" "$web"
site="$web/site"
address="http://127.0.0.1:$port/"

python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('$address')" 2>/dev/null && break
    sleep 0.1
done
echo "Veltmoor is served at $address (Ctrl+C stops it)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shot="$web/veltmoor-web-screenshot.png"
    profile=$(mktemp -d)
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
    echo "No display found: taking a screenshot of the page in headless chromium."
    chromium --headless=new "${sandbox[@]}" --use-angle=swiftshader --enable-unsafe-swiftshader \
        --disable-background-networking --disable-component-update --no-first-run \
        --user-data-dir="$profile" --window-size=1032,520 --virtual-time-budget=4000 \
        --screenshot="$shot" "$address" >/dev/null 2>&1 || true
    rm -rf "$profile"
    if [ -s "$shot" ]; then
        echo "Screenshot: $shot"
    else
        echo "run-web.sh: chromium saved no screenshot" >&2
    fi
fi
wait "$server"

#!/usr/bin/env bash
# run-web.sh [PORT] -- builds the browser version (scripts/build-web.sh) and
# serves its site on 127.0.0.1 (port 8000 by default) until Ctrl+C; open the
# address it prints. Without a display it also opens the page in headless
# chromium for a few seconds and saves a screenshot to
# build-web/veltmoor-web-screenshot.png. A port that is taken is named, and
# the script ends with 1.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web="$root/build-web"
port="${1:-8000}"

# A port another program holds would serve that program's site at our address.
if ! python3 - "$port" 2>/dev/null <<'PY'; then
import socket, sys
probe = socket.socket()
probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
probe.bind(("127.0.0.1", int(sys.argv[1])))
PY
    echo "run-web.sh: port $port on 127.0.0.1 is taken; give another: scripts/run-web.sh PORT" >&2
    exit 1
fi
"$root/scripts/build-web.sh" "$root/build" "$web"
site="$web/site"
address="http://127.0.0.1:$port/"

log=$(mktemp)
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>"$log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do
    kill -0 "$server" 2>/dev/null || break
    python3 -c "import urllib.request; urllib.request.urlopen('$address')" 2>/dev/null && break
    sleep 0.1
done
if ! kill -0 "$server" 2>/dev/null; then
    echo "run-web.sh: the server on port $port did not start:" >&2
    tail -n 1 "$log" >&2
    exit 1
fi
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

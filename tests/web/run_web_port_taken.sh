#!/usr/bin/env bash
# run_web_port_taken.sh -- scripts/run-web.sh with its port held by another
# server: it names the port, ends with 1 and builds nothing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
folder=$(mktemp -d)
trap 'kill "$holder" 2>/dev/null || true; rm -rf "$folder"' EXIT
python3 -m http.server 0 --bind 127.0.0.1 --directory "$folder" >"$folder/log" 2>&1 &
holder=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$folder/log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the holding server did not start" >&2; exit 1; }

status=0
output=$("$root/scripts/run-web.sh" "$port" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1" >&2; exit 1; }
grep -q "port $port .*taken" <<<"$output" || { echo "the taken port is not named" >&2; exit 1; }
if grep -q "served at" <<<"$output"; then
    echo "it says it serves the other server's site" >&2
    exit 1
fi

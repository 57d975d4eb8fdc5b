#!/usr/bin/env bash
# wine_prefix.sh start|stop PREFIX -- the Wine prefix of one run of the Wine
# tests. start: a fresh prefix (wineboot), then its server running
# persistently (wineserver -p), so that no server started by a test lingers
# holding the test runner's output pipes; stop: ends that server and every
# Wine process of the prefix. Wine's own output goes to PREFIX.log.
set -euo pipefail

command=${1:-}
prefix=${2:-}
if [ -z "$prefix" ] || { [ "$command" != start ] && [ "$command" != stop ]; }; then
    echo "usage: wine_prefix.sh start|stop PREFIX" >&2
    exit 2
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
log="$prefix.log"

if [ "$command" = stop ]; then
    if [ -d "$prefix" ]; then
        timeout 30 wineserver -k >>"$log" 2>&1 || true
        timeout 30 wineserver -w >>"$log" 2>&1 || true
    fi
    exit 0
fi

if [ -d "$prefix" ]; then
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w >/dev/null 2>&1 || true
    rm -rf "$prefix"
fi
mkdir -p "$prefix"
: >"$log"
# Without a display and without the .NET and HTML installers: 6 to 8 s.
if ! timeout 180 wineboot -i </dev/null >>"$log" 2>&1; then
    echo "wineboot failed; its output:" >&2
    cat "$log" >&2
    exit 1
fi
# The processes wineboot left run without a display; end them, then start
# the server the tests use. It detaches itself, its descriptors going to the
# log, not to ours.
timeout 30 wineserver -k >>"$log" 2>&1 || true
timeout 30 wineserver -w >>"$log" 2>&1
timeout 30 wineserver -p </dev/null >>"$log" 2>&1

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

# Ends whatever runs in the prefix and removes it.
wipe() {
    if [ -d "$prefix" ]; then
        timeout 30 wineserver -k >/dev/null 2>&1 || true
        timeout 30 wineserver -w >/dev/null 2>&1 || true
        rm -rf "$prefix"
    fi
}

# Without a display and without the .NET and HTML installers: 5 to 9 s. On a
# heavily loaded machine it has once failed ("could not load kernel32.dll"),
# so a second fresh attempt follows a failed first.
: >"$log"
for attempt in 1 2; do
    wipe
    mkdir -p "$prefix"
    if timeout 180 wineboot -i </dev/null >>"$log" 2>&1; then
        break
    fi
    if [ "$attempt" = 2 ]; then
        echo "wineboot failed twice; its output:" >&2
        cat "$log" >&2
        exit 1
    fi
    echo "wineboot failed; trying once more with a fresh prefix" >>"$log"
done
# The processes wineboot left run without a display; end them, then start
# the server the tests use. It detaches itself, its descriptors going to the
# log, not to ours.
timeout 30 wineserver -k >>"$log" 2>&1 || true
timeout 30 wineserver -w >>"$log" 2>&1
timeout 30 wineserver -p </dev/null >>"$log" 2>&1

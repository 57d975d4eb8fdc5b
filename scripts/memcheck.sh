#!/usr/bin/env bash
# memcheck.sh -- runs the real program under valgrind memcheck on a private
# Xvfb: start-up, a few hundred frames (three frame-rate readouts), Escape,
# teardown. Fails on any memcheck error, on a definite leak, or on an exit
# code other than 0. The full valgrind log is kept in the build folder.
#
# Usage: scripts/memcheck.sh [PROGRAM [OUT_DIR]]
#   PROGRAM defaults to a RelWithDebInfo build in $BUILD_DIR (build-memcheck);
#   the log goes to OUT_DIR, by default memcheck/ in the build folder.
#   MEMCHECK_READOUTS (default 3) sets how many readouts of 100 frames to wait for.
# Needs: valgrind, xvfb, xdotool, and what the build needs (scripts/deps.sh).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readouts=${MEMCHECK_READOUTS:-3}

if [ $# -ge 1 ]; then
    program=$(realpath "$1")
    out=${2:-$(dirname "$(dirname "$program")")/memcheck}
else
    build=${BUILD_DIR:-$repo/build-memcheck}
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --target veltmoor -j "$(nproc)" >/dev/null
    program=$build/run/veltmoor
    out=$build/memcheck
fi
rm -rf "$out"
mkdir -p "$out"
log=$out/valgrind.log
suppressions=$out/valgrind.supp
sed -n '/^\[valgrind\]/,/^\[/{/^\[/d;p}' "$repo/tests/sanitize/suppressions.txt" >"$suppressions"
# Mesa unloads its driver at teardown, and valgrind then no longer scans the
# driver's globals: what they held would count as lost. Preloaded, it stays.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n1 || true)

source "$repo/scripts/lib/xvfb.sh"
pid=
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb 1280x1024x24 "$out/xvfb.log"

# Mesa's JIT writes code at run time; --smc-check keeps valgrind in step.
# Errors count only where Mesa and SDL are run from our own calls; reachable
# blocks at exit are the libraries' and are not reported.
# One llvmpipe thread: valgrind runs threads one at a time anyway.
(cd "$(dirname "$program")" && LP_NUM_THREADS=0 LD_PRELOAD=$driver exec valgrind --tool=memcheck --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite --error-exitcode=99 \
    --smc-check=all-non-file --keep-debuginfo=yes --num-callers=30 --suppressions="$suppressions" \
    --log-file="$log" ./veltmoor) &
pid=$!

# The window of the program, once it is mapped (the pixel format re-creates
# the first one it makes).
window_of() {
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true
}

start=$(date +%s)
seen=0
last=
window=
while [ "$seen" -lt "$readouts" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "memcheck: the program ended before $readouts readouts" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
    if [ $(($(date +%s) - start)) -gt 900 ]; then
        echo "memcheck: no $readouts readouts within 15 minutes" >&2
        exit 1
    fi
    if [ -z "$window" ]; then
        window=$(window_of)
        # A small window keeps frames affordable under valgrind; every frame
        # still draws the whole scene.
        [ -z "$window" ] || xdotool windowsize "$window" 200 80
    fi
    if [ -n "$window" ]; then
        title=$(xdotool getwindowname "$window" 2>/dev/null || true)
        if [[ $title =~ ^[0-9]+\.[0-9]$ ]] && [ "$title" != "$last" ]; then
            seen=$((seen + 1))
            last=$title
            echo "memcheck: readout $seen: $title passes per second"
        fi
    fi
    sleep 0.5
done

xdotool key Escape
status=0
wait "$pid" || status=$?
pid=
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable" "$log" |
    sed 's/^==[0-9]*== */memcheck: /'
echo "memcheck: exit code $status after $(($(date +%s) - start)) s; log: $log"
if [ "$status" -ne 0 ]; then
    echo "memcheck: FAILED (99 means errors or definite leaks; see the log)" >&2
    exit 1
fi

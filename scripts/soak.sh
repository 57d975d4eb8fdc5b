#!/usr/bin/env bash
# soak.sh -- the real program on a private Xvfb under a scripted stream of
# key presses, resizes, minimise and restore, and focus changes, then a
# burst of thousands of queued key events and Escape. Passes when the title
# kept changing throughout, resident memory stayed flat (first and last
# figures printed), the burst was worked off with the quit still honoured,
# and the exit code is 0. Speed is reported, never judged.
#
# Usage: scripts/soak.sh [--seconds N] [--burst KEYS] [PROGRAM]
#   N defaults to 300 (five minutes); KEYS, key presses in the burst, to 4000.
#   PROGRAM defaults to a RelWithDebInfo build in $BUILD_DIR (build-soak).
# With openbox installed it runs as the window manager, so minimise and
# restore are real; without one, unmap and map stand in for them.
# Needs: xvfb, xdotool, x11-apps (xlogo), openbox, and what the build needs.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=300
burst=4000
program=
while [ $# -gt 0 ]; do
    case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --burst) burst=$2; shift 2 ;;
    *) program=$(realpath "$1"); shift ;;
    esac
done
if [ -z "$program" ]; then
    build=${BUILD_DIR:-$repo/build-soak}
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --target veltmoor -j "$(nproc)" >/dev/null
    program=$build/run/veltmoor
fi
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do
        kill -9 "$p" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "soak: FAILED: $*" >&2
    exit 1
}

source "$repo/scripts/lib/xvfb.sh"
start_xvfb 1920x1200x24 || fail "Xvfb did not start"
pids+=("$XVFB_PID")
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

manager=none
if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    manager=openbox
    sleep 1
fi
echo "soak: ${seconds} s on $DISPLAY, window manager: $manager, burst of $burst key presses"

# A second window to hand the focus to and take it back from.
xlogo -geometry 200x200+1300+0 >/dev/null 2>&1 &
pids+=($!)

(cd "$(dirname "$program")" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

rss_kib() {
    awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status" 2>/dev/null || echo 0
}
alive() {
    kill -0 "$program_pid" 2>/dev/null
}

# The program's mapped window: setting the pixel format re-creates the
# first one it makes, so it is looked for until the loop's readout shows.
window=
title() {
    xdotool getwindowname "$window" 2>/dev/null || true
}
for _ in $(seq 600); do
    alive || fail "the program ended at start-up: $(cat "$work/program.log")"
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && [[ $(title) =~ ^[0-9]+\.[0-9]$ ]] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
[[ $(title) =~ ^[0-9]+\.[0-9]$ ]] || fail "the title never showed a frame rate"
other=$(xdotool search --class xlogo 2>/dev/null | head -n1 || true)

minimise() {
    if [ "$manager" = none ]; then xdotool windowunmap "$window"; else xdotool windowminimize "$window"; fi
}
restore() {
    if [ "$manager" = none ]; then xdotool windowmap "$window"; else xdotool windowactivate "$window"; fi
}

keys=(Up Left Down Right z a Up Right)
sizes=("1000 400" "640 480" "1600 900" "320 200" "1200 700")
first_rss=$(rss_kib)
peak_rss=$first_rss
last_title=$(title)
last_change=$(date +%s)
readings=()
start=$(date +%s)
round=0
actions=0
echo "soak: first resident memory ${first_rss} KiB, title $last_title"
while [ $(($(date +%s) - start)) -lt "$seconds" ]; do
    alive || fail "the program ended during the soak: $(cat "$work/program.log")"
    key=${keys[$((round % ${#keys[@]}))]}
    xdotool keydown "$key"
    sleep 0.3
    xdotool keyup "$key"
    actions=$((actions + 1))
    if [ $((round % 3)) -eq 1 ]; then
        xdotool windowsize "$window" ${sizes[$(((round / 3) % ${#sizes[@]}))]}
        actions=$((actions + 1))
    fi
    if [ $((round % 5)) -eq 2 ]; then
        minimise
        sleep 0.5
        restore
        actions=$((actions + 2))
    fi
    if [ $((round % 4)) -eq 3 ] && [ -n "$other" ]; then
        xdotool windowactivate "$other" 2>/dev/null || xdotool windowfocus "$other"
        sleep 0.3
        xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window"
        actions=$((actions + 2))
    fi
    sleep 0.2
    now=$(date +%s)
    current=$(title)
    if [ "$current" != "$last_title" ]; then
        last_title=$current
        last_change=$now
        readings+=("$current")
    elif [ $((now - last_change)) -gt 20 ]; then
        fail "the title has not changed for 20 s (still $current)"
    fi
    rss=$(rss_kib)
    [ "$rss" -gt "$peak_rss" ] && peak_rss=$rss
    round=$((round + 1))
done
last_rss=$(rss_kib)
echo "soak: $round rounds, $actions window actions, ${#readings[@]} new titles"
echo "soak: frame rates seen: ${readings[*]:0:6} ... ${readings[*]: -6}"
echo "soak: resident memory first ${first_rss} KiB, last ${last_rss} KiB, peak ${peak_rss} KiB"

# Flat: the last figure within 64 MiB of the first, whatever sizes came between.
[ "$last_rss" -le $((first_rss + 65536)) ] ||
    fail "resident memory grew from ${first_rss} KiB to ${last_rss} KiB"

# The burst: a small window keeps each pass short; every queued key is one
# pass, and the Escape behind them must still end the program.
xdotool windowsize "$window" 200 80
restore
sleep 1
list=()
for i in $(seq "$burst"); do
    list+=("${keys[$((i % 4))]}")
done
burst_start=$(date +%s.%N)
xdotool key --delay 0 "${list[@]}" Escape
sent=$(date +%s.%N)
status=
for _ in $(seq 1800); do
    if ! alive; then
        status=0
        wait "$program_pid" || status=$?
        break
    fi
    sleep 0.1
done
done_at=$(date +%s.%N)
[ -n "$status" ] || fail "the program did not end within 3 minutes of the burst's Escape"
awk -v n="$burst" -v a="$burst_start" -v b="$sent" -v c="$done_at" 'BEGIN {
    printf "soak: burst of %d key presses (%d events) sent in %.1f s, program ended %.1f s after the first\n",
        n, 2 * n + 2, b - a, c - a }'
echo "soak: exit code $status"
[ "$status" -eq 0 ] || fail "exit code $status: $(cat "$work/program.log")"
echo "soak: passed"

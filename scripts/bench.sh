#!/usr/bin/env bash
# bench.sh -- builds the benchmarks in Release and prints the performance
# table: the headless frame beside its replay limit and display list, our
# own CPU work, allocations, window sizes and llvmpipe thread counts, then
# the program and a clear-and-swap loop on Xvfb, and start-up beside a bare
# SDL OpenGL window.
#
# Usage: scripts/bench.sh
#   BUILD_DIR    Release build folder (default: build-bench)
#   BENCH_ROUNDS side-by-side rounds per headless run (default: 200)
#   BENCH_BASELINE another build of the program (an earlier commit's, say),
#                timed at start-up in the same rounds (default: none)
# Results land in $BUILD_DIR/bench/results; the table also goes to stdout.
# The build also holds the frame pacer that bench/input_delay.py preloads
# ($BUILD_DIR/bench/libveltmoor-frame-pacer.so).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
rounds=${BENCH_ROUNDS:-200}
out=$build/bench/results
bench=$build/bench
run=$build/run

"$repo/scripts/deps.sh" test
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target bench -j "$(nproc)" >/dev/null
rm -rf "$out"
mkdir -p "$out"

echo "recording the calls of frames 2 .. $((rounds + 2))" >&2
"$bench/veltmoor-bench-record" "$run" "$out/frame.calls" $((rounds + 1)) >&2

# One frame-bench process: size, filter, json file; LP_NUM_THREADS from the caller.
frame_bench() {
    "$bench/veltmoor-bench-frame" --calls="$out/frame.calls" --images="$run" --size="$1" \
        --rounds="$rounds" --benchmark_filter="$2" --benchmark_out="$out/$3" \
        --benchmark_out_format=json >/dev/null 2>>"$out/frame-bench.log"
}

echo "headless frame at 1000x400, our own CPU work" >&2
frame_bench 1000x400 . frame-1000x400.json
"$bench/veltmoor-bench-cpu" --benchmark_out="$out/cpu.json" --benchmark_out_format=json \
    >/dev/null 2>>"$out/frame-bench.log"

echo "window sizes and llvmpipe threads" >&2
for size in 500x200 2000x800; do
    frame_bench "$size" SideBySide "size-$size.json"
done
for threads in 1 2 4 8; do
    LP_NUM_THREADS=$threads frame_bench 1000x400 SideBySide "threads-$threads.json"
done

# ---- on Xvfb ----

source "$repo/scripts/lib/xvfb.sh"
trap '[ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT
start_xvfb 1280x1024x24 "$out/xvfb.log"

# The numeric title of a process's window, or nothing yet.
title_of() {
    local window name
    for window in $(xdotool search --pid "$1" 2>/dev/null); do
        name=$(xdotool getwindowname "$window" 2>/dev/null || true)
        if [[ $name =~ ^[0-9]+(\.[0-9])?$ ]]; then
            echo "$name"
            return
        fi
    done
}

# Starts a program in the run folder, skips its first readouts, then writes
# one line: "rate R1 R2 ... hwm_kib N" (a title reading every half second).
measure_window() {
    local label=$1
    shift
    (cd "$run" && exec "$@") 2>>"$out/xvfb-programs.log" &
    local pid=$! readings=() reading
    sleep 3
    for _ in $(seq 10); do
        reading=$(title_of "$pid")
        [ -n "$reading" ] && readings+=("$reading")
        sleep 0.5
    done
    local hwm
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$label rate ${readings[*]:-} hwm_kib $hwm" >>"$out/xvfb.txt"
}

echo "the program and the clear-and-swap loop on Xvfb ($DISPLAY)" >&2
for _ in 1 2; do
    measure_window program ./veltmoor
    measure_window clear "$bench/veltmoor-bench-clear" 1000 400
done

# One start-up, timed by the probe; its line, labelled, goes to startup.txt.
time_startup() {
    local label=$1
    shift
    (cd "$run" && "$bench/veltmoor-bench-exec" "$bench/veltmoor-startup-probe.so" "$@") 2>&1 |
        grep '^startup ' | sed "s/^startup /startup $label /" >>"$out/startup.txt" || true
}

echo "start-up, from exec to the first swapped frame, beside a bare SDL window" >&2
for _ in $(seq 21); do
    time_startup program ./veltmoor
    time_startup bare "$bench/veltmoor-bench-bare"
    if [ -n "${BENCH_BASELINE:-}" ]; then
        time_startup baseline "$BENCH_BASELINE"
    fi
done

python3 "$repo/bench/report.py" "$out" | tee "$out/table.md"

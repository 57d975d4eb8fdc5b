#!/usr/bin/env bash
# fuzz.sh -- the long run of the bitmap reader's fuzzer: builds it with
# clang (libFuzzer, ASan, UBSan) and fuzzes on every core for a set time,
# growing a corpus that is kept between runs. Fails on any finding and
# leaves the input that caused it beside the corpus.
#
# Usage: scripts/fuzz.sh [SECONDS]
#   SECONDS defaults to 1800; FUZZ_JOBS (default: all cores) parallel workers.
#   Build folder: $BUILD_DIR (default build-fuzz); corpus: its fuzz-corpus/.
# Needs: clang, cmake, python3 and what the build needs (scripts/deps.sh).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$repo/build-fuzz}
seconds=${1:-1800}
jobs=${FUZZ_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELTMOOR_SANITIZE=ON >/dev/null
cmake --build "$build" --target bitmap_fuzzer -j "$(nproc)" >/dev/null

corpus=$build/fuzz-corpus
findings=$build/fuzz-findings
mkdir -p "$corpus" "$findings"
log=$build/fuzz.log
echo "fuzzing the bitmap reader for $seconds s on $jobs workers; log: $log"
status=0
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/tests/fuzz/bitmap_fuzzer" -fork="$jobs" -max_total_time="$seconds" -max_len=16384 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" \
    "$corpus" "$build/tests/fuzz/seeds" >"$log" 2>&1 || status=$?
# Fork mode's progress lines start with the executions so far: "#N: cov: ...".
grep -E '^#[0-9]+' "$log" | tail -n1 | sed -E 's/^#([0-9]+).*/executions: \1/' || true
echo "corpus: $(find "$corpus" -type f | wc -l) inputs; findings: $(find "$findings" -type f | wc -l)"
if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|bitmap_fuzzer:' "$log" | head -n 20 >&2 || true
    echo "the fuzzer found a fault (exit $status); inputs in $findings" >&2
fi
exit "$status"

#!/usr/bin/env bash
# run_fuzzer.sh FUZZER SEED_FOLDER WORK_FOLDER SECONDS [LIBFUZZER_ARG...]
# Fuzzes for a bounded time, starting from a fresh copy of the seeds (what
# the run finds is kept in WORK_FOLDER), and prints the executions made.
# Fails on any finding; the input that caused it is left in WORK_FOLDER.
set -euo pipefail

fuzzer=$1 seeds=$2 work=$3 seconds=$4
shift 4

rm -rf "$work"
mkdir -p "$work/corpus"
log=$work/fuzz.log
status=0
# UBSan stops at the first report so that libFuzzer keeps the input.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$fuzzer" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds" \
    >"$log" 2>&1 || status=$?
grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|INFO: Running with|Done )' "$log" || true
echo "corpus: $(find "$work/corpus" -type f | wc -l) inputs, seeds: $(find "$seeds" -type f | wc -l)"
if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "the fuzzer found a fault (exit $status); artifacts in $work" >&2
fi
exit "$status"

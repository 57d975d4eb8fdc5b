#!/usr/bin/env bash
# test.sh -- installs what is missing, builds everything in ./build and runs
# every test headless, in parallel; the window tests start their own X
# servers, and this build adds the program under valgrind memcheck and a
# one-minute soak, fresh builds as the README makes them, the Debian
# package (built, linted, and as root installed into this machine, started
# and removed again), the Windows program, cross-built into
# ./build-windows (scripts/build-windows.sh), under Wine, and the browser
# version, built into ./build-web (scripts/build-web.sh), in headless
# chromium driven by the pinned puppeteer-core (tests/web/package-lock.json).
# Then the whole suite again from ./build-sanitize, built with clang, ASan
# (leak detection on) and UBSan, which adds a bounded fuzz run of the
# bitmap reader (VELTMOOR_FUZZ_SECONDS, default 60).
# Longer runs: scripts/fuzz.sh, scripts/soak.sh, scripts/memcheck.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
sanitize="$root/build-sanitize"
windows="$root/build-windows"
web="$root/build-web"
jobs=$(nproc)

"$root/scripts/deps.sh" test windows package web
cmake -S "$root" -B "$build" -DBUILD_TESTING=ON -DVELTMOOR_WINDOWS_BUILD="$windows" -DVELTMOOR_WEB_BUILD="$web"
cmake --build "$build" -j"$jobs"
"$root/scripts/build-windows.sh" "$build" "$windows"
"$root/scripts/build-web.sh" "$build" "$web"
"$root/tests/web/install_driver.sh" "$web"
(cd "$build" && ctest --output-on-failure -j"$jobs")

CC=clang CXX=clang++ cmake -S "$root" -B "$sanitize" -DVELTMOOR_SANITIZE=ON \
    -DVELTMOOR_FUZZ_SECONDS="${VELTMOOR_FUZZ_SECONDS:-60}"
cmake --build "$sanitize" -j"$jobs"
(source "$root/tests/sanitize/env.sh" && cd "$sanitize" && ctest --output-on-failure -j"$jobs")

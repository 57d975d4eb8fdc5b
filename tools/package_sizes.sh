#!/usr/bin/env bash
# package_sizes.sh STATUS SET... -- what installing the named sets of
# scripts/deps.sh brings onto a machine whose dpkg status file is STATUS
# (a fresh Debian 12: the status of a `debootstrap --variant=minbase
# bookworm` tree), simulated by apt-get against this machine's package
# lists, which must be current (apt-get update). Prints one line:
#   SETS: N packages, D MB to download, I MB installed
# The sets are installed together and without recommends, as deps.sh does.
# Only packages new to that machine count, not updates of what it has.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
status=$1
shift
mapfile -t packages < <("$root/scripts/deps.sh" --list "$@")

# "Inst NAME (VERSION ...)": a new package; an update has "[OLD]" before it.
plan=$(apt-get -o "Dir::State::status=$status" -o Debug::NoLocking=1 --no-install-recommends \
    -s install "${packages[@]}" | sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*/\1=\2/p')
count=$(printf '%s\n' "$plan" | grep -c .)
# Size in bytes, Installed-Size in KiB, of the exact versions coming in.
apt-cache show $plan 2>/dev/null | awk -v sets="$*" -v n="$count" '
    /^Package:/ { package = $2 }
    /^Size:/ && !seen[package]++ { download += $2 }
    /^Installed-Size:/ && !counted[package]++ { installed += $2 }
    END { printf "%s: %d packages, %.0f MB to download, %.0f MB installed\n",
                 sets, n, download / 1e6, installed * 1024 / 1e6 }'

#!/usr/bin/env bash
# install_driver.sh WEB_BUILD -- installs the browser tests' driver
# (puppeteer-core, at the version tests/web/package-lock.json pins) into
# WEB_BUILD/test-driver with npm ci, unless that exact lockfile is in place.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
driver="$(realpath -m "$1")/test-driver"
mkdir -p "$driver"
if cmp -s "$here/package-lock.json" "$driver/package-lock.json" &&
    [ -d "$driver/node_modules/puppeteer-core" ]; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$driver/"
(cd "$driver" && npm ci --ignore-scripts --no-audit --no-fund)

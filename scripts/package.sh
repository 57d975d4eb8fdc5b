#!/usr/bin/env bash
# package.sh -- installs what is missing, builds Veltmoor without its tests
# and benchmarks with Debian's compiler flags, in the Debian layout (the
# launcher in /usr/games), and makes the Debian package with cpack:
# BUILD/veltmoor_VERSION_amd64.deb, checked with lintian.
#
# Usage: scripts/package.sh [BUILD [CMAKE_ARGS...]]   (BUILD: build-deb)
# CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs (default: all cores).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build-deb"}
shift || true

"$root/scripts/deps.sh" run package

# Debian's own flags, every hardening feature on (bindnow included).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games "$@"
cmake --build "$build"
rm -f "$build"/veltmoor_*.deb
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/veltmoor_*.deb)
lintian --fail-on error "$package"
echo "Package: $package"

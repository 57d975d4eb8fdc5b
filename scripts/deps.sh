#!/usr/bin/env bash
# deps.sh [--list] [SET...] -- installs the Debian packages of the named sets
# that are missing (default: run). As root it runs apt-get itself; otherwise
# it prints the apt-get line to run and fails. With --list it only prints the
# sets' packages, one a line.
#
#   run      build Veltmoor and start it (scripts/run.sh)
#   test     build and run every test (scripts/test.sh adds the sets below)
#   windows  cross-build the Windows program and run it under Wine
#   package  make and check the Debian package
#   web      build the browser version and test it in a real browser
set -euo pipefail

# Build and run: compiler, CMake, SDL2, OpenGL and GLU, libpng for the icon
# generator, the libdecor plugin for a title bar on Wayland desktops that
# leave it to the program (GNOME, Weston), and the virtual X server and the
# screenshot run.sh falls back on without a display.
run=(
    cmake make g++ libsdl2-dev libgl-dev libglu1-mesa-dev libpng-dev libgl1-mesa-dri
    libglx-mesa0 libdecor-0-plugin-1-cairo xvfb imagemagick
)
# Tests, benchmarks and hardening: headless EGL, the test libraries, X tools
# and screenshots, valgrind, clang with its sanitizer and fuzzer runtimes, a
# window manager, keyboard layouts (setxkbmap), the installed files' checkers,
# and the Wayland compositors.
test=(
    gcc clang libegl-dev libegl-mesa0 libgles-dev libx11-dev libgtest-dev libbenchmark-dev
    python3 xdotool x11-utils x11-apps x11-xkb-utils wmctrl valgrind openbox libclang-rt-14-dev
    desktop-file-utils appstream man-db file
    sway grim wtype wayland-utils weston
)
# The Windows program: cross compiler, resource compiler and objdump, and
# Wine with a window manager's close for its tests; the X libraries that
# Wine's X11 driver loads at run time are only recommended by Wine.
windows=(
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 wmctrl xvfb
    libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 libxxf86vm1 libxfixes3
)
# The Debian package and its checks.
package=(dpkg-dev lintian file)
# The browser version: the compiler, and a browser with node (whose npm
# installs the pinned test driver) to test it in.
web=(emscripten nodejs chromium firefox-esr)

list=
if [ "${1:-}" = --list ]; then
    list=1
    shift
fi
sets=("$@")
[ ${#sets[@]} -eq 0 ] && sets=(run)
packages=()
for set in "${sets[@]}"; do
    case "$set" in
    run) packages+=("${run[@]}") ;;
    test) packages+=("${run[@]}" "${test[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    package) packages+=("${package[@]}") ;;
    web) packages+=("${web[@]}") ;;
    *)
        echo "deps.sh: unknown set '$set' (run, test, windows, package, web)" >&2
        exit 2
        ;;
    esac
done

if [ -n "$list" ]; then
    printf '%s\n' "${packages[@]}" | sort -u
    exit 0
fi

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [ "$status" != "installed" ]; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  apt-get update && $line" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
$line

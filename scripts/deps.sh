#!/usr/bin/env bash
# deps.sh -- installs the Debian packages Veltmoor needs to build, run and
# test that are missing. As root it runs apt-get itself; otherwise it prints
# the apt-get line to run and fails.
set -euo pipefail

packages=(
    # build
    cmake make gcc g++ clang libsdl2-dev libgl-dev libglu1-mesa-dev libegl-dev libx11-dev
    libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libgtest-dev libbenchmark-dev libpng-dev
    # run and test headless: X server, X tools, screenshots, test drivers
    xvfb xdotool x11-utils x11-apps imagemagick python3
    # hardening: leak and memory checks, a window manager for minimise in the
    # soak, the fuzzer and sanitizer runtimes for clang
    valgrind openbox libclang-rt-14-dev
    # check the installed desktop entry, metainfo and man page; make and
    # check the Debian package
    desktop-file-utils appstream man-db dpkg-dev lintian file
    # run: the title bar and close button on Wayland desktops that leave
    # window decorations to the program (GNOME, Weston)
    libdecor-0-plugin-1-cairo
    # test on Wayland: a headless compositor and its tools, a nested one
    sway grim wtype wayland-utils weston
    # the Windows program: cross compiler, resource compiler and objdump, and
    # Wine with a window manager's close for its tests; the X libraries that
    # Wine's X11 driver loads at run time are only recommended by Wine
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 wmctrl
    libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 libxxf86vm1 libxfixes3
)

missing=()
for package in "${packages[@]}"; do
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

#!/bin/sh
# veltmoor -- the installed launcher: starts Veltmoor among its images, from
# wherever it is called (the program reads them from its working directory),
# and passes it nothing. When the program cannot start because a library it
# needs is missing, it says which one and the Debian package that brings it.

here=$(dirname "$(readlink -f "$0")")
program="$here/../libexec/veltmoor/veltmoor"
images="$here/../share/veltmoor"

# Tells the user: on standard error, and in a dialog as well when nobody
# reads standard error (started from a menu) and a display can show one.
tell() {
    echo "$1" >&2
    [ -t 2 ] && return
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return
    if command -v zenity >/dev/null 2>&1; then
        zenity --error --title=Veltmoor --no-markup --text="$1" 2>/dev/null && return
    fi
    if command -v kdialog >/dev/null 2>&1; then
        kdialog --title Veltmoor --error "$1" 2>/dev/null && return
    fi
    if command -v xmessage >/dev/null 2>&1; then
        xmessage -title Veltmoor -center "$1" 2>/dev/null
    fi
}

# The Debian package that brings a shared library the program links to.
package_of() {
    case $1 in
    libSDL2-2.0.so*) echo libsdl2-2.0-0 ;;
    libGL.so*) echo libgl1 ;;
    libGLX.so*) echo libglx0 ;;
    libGLdispatch.so*) echo libglvnd0 ;;
    libGLU.so*) echo libglu1-mesa ;;
    libstdc++.so*) echo libstdc++6 ;;
    libgcc_s.so*) echo libgcc-s1 ;;
    *) echo "" ;;
    esac
}

if [ ! -x "$program" ] || [ ! -d "$images" ]; then
    tell "Veltmoor is not installed completely: $program or $images is missing. Install it again."
    exit 1
fi

# The dynamic loader would stop the program before it starts, with a line
# few users can act on; ldd only lists the libraries, it runs nothing.
if command -v ldd >/dev/null 2>&1; then
    libraries=$(ldd "$program" 2>/dev/null |
        sed -n 's/^[[:space:]]*\([^[:space:]]*\) => not found.*/\1/p' | sort -u | tr '\n' ' ')
    if [ -n "$libraries" ]; then
        packages=
        for library in $libraries; do
            packages="$packages $(package_of "$library")"
        done
        packages=$(echo $packages)
        set -- $libraries
        what="the library $1 is"
        [ $# -gt 1 ] && what="the libraries $* are"
        set -- $packages
        if [ $# -eq 0 ]; then
            tell "Veltmoor cannot start: $what missing. Install the Debian package that provides it."
        else
            tell "Veltmoor cannot start: $what missing. Install the Debian package $* (as root: apt-get install $*)."
        fi
        exit 127
    fi
fi

# On Wayland (SDL takes it when named, or when there is no X display) the
# title bar and close button come from a libdecor plugin; without one the
# program still runs, undecorated on desktops that leave decorations to it.
if [ "${SDL_VIDEODRIVER:-}" = wayland ] || { [ -n "${WAYLAND_DISPLAY:-}" ] && [ -z "${DISPLAY:-}" ]; }; then
    set -- "${LIBDECOR_PLUGIN_DIR:-/nonexistent}"/*.so /usr/lib/*/libdecor/plugins-1/*.so /usr/lib/libdecor/plugins-1/*.so
    found=
    for plugin; do [ -e "$plugin" ] && found=1; done
    [ -n "$found" ] || echo "Veltmoor: no window title bar on this Wayland desktop unless the Debian package libdecor-0-plugin-1-cairo is installed." >&2
fi

cd "$images" || exit 1
exec "$program"

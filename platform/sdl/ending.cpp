// ending.cpp -- the two ways a run of the SDL port ends from outside
// the window: a SIGINT or SIGTERM (kept by the host, platform/host.h) closes
// the window as its close button does; a Wayland display connection that
// was lost ends the program with exit code 1 and one line on standard
// error, as Xlib does when the X connection breaks. SDL reports the lost
// connection as a quit event, the same event as a quit asked for, so the
// quit event is told apart by the connection's own error.

#include <dlfcn.h>

#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"
#include "platform/sdl/port.h"

HWND__* SdlWindowToCloseOnSignal() {
    if (port.endingCloseTaken || !EndingSignal()) {
        return nullptr;
    }
    // A signal during start-up waits for the window.
    HWND__* window = OnlyWindow();
    port.endingCloseTaken = window != nullptr;
    return window;
}

// The fatal error of the window's Wayland display connection (an errno
// value), or 0 when it has none or the window is not on Wayland. The
// display library is the one SDL has loaded; it is not loaded again.
static int WaylandConnectionError(HWND__* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !port.sdl || !SDL_GetWindowWMInfo(port.sdl, &info) ||
        info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display) {
        return 0;
    }
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) {
        return 0;
    }
    typedef int (*GetError)(wl_display*);
    GetError getError = reinterpret_cast<GetError>(dlsym(library, "wl_display_get_error"));
    int error = getError ? getError(info.info.wl.display) : 0;
    dlclose(library);
    return error;
}

void SdlEndIfDisplayLost() {
    int error = WaylandConnectionError(OnlyWindow());
    if (!error) {
        return;
    }
    std::fprintf(stderr, "veltmoor: the Wayland display connection was lost (%s)\n",
                 std::strerror(error));
    std::fflush(stderr);
    std::exit(1);
}

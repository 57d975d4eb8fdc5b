// window_place.cpp -- the SDL port's window place and monitors:
// GetWindowRect, GetClientRect, SetWindowPos (which applies the style
// SetWindowLongA kept), MonitorFromWindow, GetMonitorInfoA; and what the
// window system is (platform/host.h): the video driver SDL took.
//
// Supported: the frame on and off (WS_CAPTION), moving and sizing, and
// fullscreen as Win32 programs make it: a window without a frame set to its
// monitor's whole rectangle becomes SDL's desktop fullscreen (the window
// manager's fullscreen state), and leaves it when it gets its frame back or
// another rectangle. Not supported: the Z order (insertAfter and the
// SWP_NOZORDER family are accepted and ignored), other GWL_* indexes.
// The port's windows measure as their client area (see AdjustWindowRectEx),
// so an outer rectangle here is the client rectangle.

#include <cstring>

#include "platform/host.h"
#include "platform/sdl/port.h"

BOOL GetWindowRect(HWND handle, RECT* rect) {
    HWND__* window = WindowOf(handle);
    if (!window || !rect) {
        return FALSE;
    }
    int x = window->x;
    int y = window->y;
    int width = window->width;
    int height = window->height;
    if (port.sdl) {
        SDL_GetWindowPosition(port.sdl, &x, &y);
        SDL_GetWindowSize(port.sdl, &width, &height);
    }
    *rect = RECT{x, y, x + width, y + height};
    return TRUE;
}

// The drawable's size in pixels, the size WM_SIZE reports.
BOOL GetClientRect(HWND handle, RECT* rect) {
    HWND__* window = WindowOf(handle);
    if (!window || !rect) {
        return FALSE;
    }
    int width = window->width;
    int height = window->height;
    if (port.sdl) {
        SDL_GL_GetDrawableSize(port.sdl, &width, &height);
    }
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

// SDL's video driver by the name users know it by; "none" before SDL video
// has started.
const char* DisplaySystem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) {
        return "none";
    }
    if (std::strcmp(driver, "x11") == 0) {
        return "X11";
    }
    return std::strcmp(driver, "wayland") == 0 ? "Wayland" : driver;
}

// Wayland clients cannot place their windows: SDL drops the position.
bool DisplayPlacesWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

// A monitor handle is its SDL display index plus one.
static int DisplayOf(HMONITOR monitor) {
    int index = (int)reinterpret_cast<ULONG_PTR>(monitor) - 1;
    return index >= 0 && index < SDL_GetNumVideoDisplays() ? index : -1;
}

HMONITOR MonitorFromWindow(HWND handle, DWORD flags) {
    HWND__* window = WindowOf(handle);
    int index = window && port.sdl ? SDL_GetWindowDisplayIndex(port.sdl) : -1;
    if (index < 0) {
        if (flags == MONITOR_DEFAULTTONULL || SDL_GetNumVideoDisplays() < 1) {
            return nullptr;
        }
        index = 0;
    }
    return reinterpret_cast<HMONITOR>((ULONG_PTR)(index + 1));
}

static RECT RectOf(const SDL_Rect& area) {
    return RECT{area.x, area.y, area.x + area.w, area.y + area.h};
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
    int index = DisplayOf(monitor);
    SDL_Rect whole = {};
    SDL_Rect usable = {};
    if (index < 0 || !info || info->cbSize != sizeof(MONITORINFO) ||
        SDL_GetDisplayBounds(index, &whole) != 0) {
        return FALSE;
    }
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0) {
        usable = whole;
    }
    info->rcMonitor = RectOf(whole);
    info->rcWork = RectOf(usable);
    info->dwFlags = index == 0 ? 1 : 0; // MONITORINFOF_PRIMARY
    return TRUE;
}

// Whether the rectangle is exactly one display's whole area.
static bool CoversDisplay(int x, int y, int width, int height) {
    for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
        SDL_Rect area = {};
        if (SDL_GetDisplayBounds(index, &area) == 0 && area.x == x && area.y == y &&
            area.w == width && area.h == height) {
            return true;
        }
    }
    return false;
}

// Applies a changed style (SWP_FRAMECHANGED), then the rectangle; sends
// WM_SIZE with the client size as it is now (the window manager may still
// change it, which a later WM_SIZE reports).
BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    HWND__* window = WindowOf(handle);
    if (!window || width < 0 || height < 0) {
        return FALSE;
    }
    bool framed = (window->style & WS_CAPTION) != 0;
    if (!port.sdl) {
        window->x = x;
        window->y = y;
        window->width = width;
        window->height = height;
        SendToWindow(window, WM_SIZE, 0, PackSize(width, height));
        return TRUE;
    }
    bool fullscreen = (SDL_GetWindowFlags(port.sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!framed && CoversDisplay(x, y, width, height)) {
        if (!fullscreen) {
            SDL_SetWindowFullscreen(port.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else {
        if (fullscreen) {
            SDL_SetWindowFullscreen(port.sdl, 0);
        }
        if (flags & SWP_FRAMECHANGED) {
            SDL_SetWindowBordered(port.sdl, framed ? SDL_TRUE : SDL_FALSE);
        }
        SDL_SetWindowSize(port.sdl, width, height);
        SDL_SetWindowPosition(port.sdl, x, y);
    }
    SendToWindow(window, WM_SIZE, 0, SdlSizeParam(port.sdl));
    return TRUE;
}

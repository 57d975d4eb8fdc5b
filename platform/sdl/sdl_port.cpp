// sdl_port.cpp -- the SDL port's state record and what its files share: the
// window record behind a HWND, messages sent straight to the window
// procedure, the size and activation parameters, the native window,
// unloading OpenGL, and handing the newest title to the window system.
// Calls no other file of the port.
//
// Models of Win32: a sent message (the procedure runs at once, inside the
// call); the WM_SIZE and WM_ACTIVATE parameter layouts. Does not model:
// more than one window, window handles that outlive the window (a stale
// handle is simply unknown), or a client size above 65535 pixels (held there).

#include "platform/sdl/sdl_port.h"
#include "program_icon.h" // generated: kProgramIconSize, kProgramIconPixels

SdlPortState sdlPort;

static char programIcon; // its address is the program icon's handle

HICON SdlProgramIcon() {
    return reinterpret_cast<HICON>(&programIcon);
}

PlatformWindow* SdlWindowOf(HWND handle) {
    return sdlPort.windowLive && handle == &sdlPort.window ? &sdlPort.window : nullptr;
}

PlatformWindow* SdlWindowById(Uint32 windowId) {
    PlatformWindow* window = SdlOnlyWindow();
    return window && window->sdl && SDL_GetWindowID(window->sdl) == windowId ? window : nullptr;
}

PlatformWindow* SdlOnlyWindow() {
    return sdlPort.windowLive ? &sdlPort.window : nullptr;
}

LRESULT SdlSend(PlatformWindow* target, UINT message, WPARAM wParam, LPARAM lParam) {
    return target->procedure(target, message, wParam, lParam);
}

LPARAM SdlPackSize(int width, int height) {
    width = width < 0 ? 0 : (width > 0xFFFF ? 0xFFFF : width);
    height = height < 0 ? 0 : (height > 0xFFFF ? 0xFFFF : height);
    return MAKELPARAM((WORD)width, (WORD)height);
}

LPARAM SdlSizeParam(SDL_Window* sdl) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    return SdlPackSize(width, height);
}

WPARAM SdlActivateParam(SDL_Window* sdl, WORD state) {
    bool minimised = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) != 0;
    return (WPARAM)MAKELPARAM(state, minimised ? 1 : 0);
}

// Hidden until ShowWindow; ALLOW_HIGHDPI: the drawable has the screen's
// pixels (a scaled Wayland output gives twice the window size).
static const Uint32 kWindowFlags =
    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

// The program's icon goes on the window when the class has it: X11 gets it
// as _NET_WM_ICON; Wayland desktops take the icon of the desktop entry that
// the app_id names.
bool SdlMakeNativeWindow(PlatformWindow* target) {
    target->sdl = SDL_CreateWindow(target->title, target->x, target->y, target->width,
                                   target->height, kWindowFlags);
    if (target->sdl && sdlPort.classIcon == SdlProgramIcon()) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<unsigned char*>(kProgramIconPixels), kProgramIconSize, kProgramIconSize, 32,
            kProgramIconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(target->sdl, icon);
            SDL_FreeSurface(icon);
        }
    }
    return target->sdl != nullptr;
}

void SdlUnloadGl() {
    if (sdlPort.glLoaded) {
        SDL_GL_UnloadLibrary();
        sdlPort.glLoaded = false;
    }
}

// The window system is handed at most one title per display frame: a title
// set sooner after the last one waits in the record, newest first, for
// SdlFlushTitle. Why: minimised, the loop sets the title thousands of times a
// second, and each change costs the X server and the window manager.
const Uint64 kTitleInterval = 16; // ms: one frame at 60 Hz

void SdlFlushTitle(PlatformWindow* window) {
    if (!window || !window->sdl || !window->titlePending) {
        return;
    }
    const Uint64 now = SDL_GetTicks64();
    if (window->titleApplied && now - window->titleAppliedAt < kTitleInterval) {
        return;
    }
    SDL_SetWindowTitle(window->sdl, window->title);
    window->titlePending = false;
    window->titleApplied = true;
    window->titleAppliedAt = now;
}

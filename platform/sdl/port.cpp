// port.cpp -- the SDL port's state record and what its files share: the
// native window, the size and activation parameters, unloading OpenGL, and
// handing the newest title to the window system. Calls no other file of the
// port.
//
// Models of Win32: the WM_SIZE and WM_ACTIVATE parameter layouts. Does not
// model a client size above 65535 pixels (held there).

#include "platform/sdl/port.h"
#include "program_icon.h" // generated: kProgramIconSize, kProgramIconPixels

PortState port;

HICON PortProgramIcon() {
    return reinterpret_cast<HICON>(&port.programIcon);
}

HWND__* SdlWindowById(Uint32 windowId) {
    HWND__* window = OnlyWindow();
    return window && port.sdl && SDL_GetWindowID(port.sdl) == windowId ? window : nullptr;
}

LPARAM SdlSizeParam(SDL_Window* sdl) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    return PackSize(width, height);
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
bool SdlMakeNativeWindow(HWND__* target) {
    port.sdl = SDL_CreateWindow(target->title, target->x, target->y, target->width, target->height,
                                kWindowFlags);
    if (port.sdl && records.classIcon == PortProgramIcon()) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<unsigned char*>(kProgramIconPixels), kProgramIconSize, kProgramIconSize, 32,
            kProgramIconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(port.sdl, icon);
            SDL_FreeSurface(icon);
        }
    }
    return port.sdl != nullptr;
}

void SdlUnloadGl() {
    if (port.glLoaded) {
        SDL_GL_UnloadLibrary();
        port.glLoaded = false;
    }
}

// The window system is handed at most one title per display frame: a title
// set sooner after the last one waits in the record, newest first, for
// SdlFlushTitle. Why: minimised, the loop sets the title thousands of times a
// second, and each change costs the X server and the window manager.
const Uint64 kTitleInterval = 16; // ms: one frame at 60 Hz

void SdlFlushTitle(HWND__* window) {
    if (!window || !port.sdl || !port.titlePending) {
        return;
    }
    const Uint64 now = SDL_GetTicks64();
    if (port.titleApplied && now - port.titleAppliedAt < kTitleInterval) {
        return;
    }
    SDL_SetWindowTitle(port.sdl, window->title);
    port.titlePending = false;
    port.titleApplied = true;
    port.titleAppliedAt = now;
}

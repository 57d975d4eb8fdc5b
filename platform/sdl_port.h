// sdl_port.h -- what the files of the SDL port share: the window record
// behind a HWND and the helpers that cross file boundaries.
// Only the SDL port (platform/platform_sdl.cpp, platform/sdl_*.cpp) and its
// own tests include this header.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

// A window's one device context, behind an HDC; its pixel format is fixed once.
struct HDC__ {
    HWND__* window;
    int format; // 0 until SetPixelFormat
};
typedef HDC__ PlatformDevice;

// The record behind an HWND. The SDL window inside may be replaced
// (see SdlRecreateWindow); the handle stays the same.
struct HWND__ {
    SDL_Window* sdl;
    WNDPROC procedure;
    PlatformDevice device;
};
typedef HWND__ PlatformWindow;

// A message record with no time or cursor position.
inline MSG SdlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG made = {};
    made.hwnd = window;
    made.message = message;
    made.wParam = wParam;
    made.lParam = lParam;
    return made;
}

// The code a key with no virtual-key code of its own gets in key messages.
const int kSdlUnnamedKey = 0xFF;

// The live window a handle names, or null for null or stale handles.
PlatformWindow* SdlWindowOf(HWND window);
// The live window whose SDL window has this id, or null.
PlatformWindow* SdlWindowById(Uint32 windowId);
// The one live window, or null.
PlatformWindow* SdlOnlyWindow();
// Runs the window's procedure at once (a sent message, not a queued one).
LRESULT SdlSend(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
// The client size in pixels (the drawable size), packed as WM_SIZE wants it.
LPARAM SdlSizeParam(SDL_Window* sdl);
// The WM_ACTIVATE wParam: the given state, with the minimised flag set when
// the window is minimised now.
WPARAM SdlActivateParam(SDL_Window* sdl, WORD state);
// Replaces the (hidden) native window by a GL window of the same title,
// position and size, so that GL attributes set since take effect.
// Must run before any rendering context exists on the window.
bool SdlRecreateWindow(PlatformWindow* window);
// Our virtual-key code for an SDL key (keys.h): letters and digits by the
// character the key types on the user's layout.
int SdlVirtualKey(SDL_Keycode key);
// Drops queued messages of a window that is going away.
void SdlForgetMessages(HWND window);
// Queues a message behind those already waiting, as if an event had made it.
void SdlPostMessage(const MSG& message);
// The flags of the window a device's pixel format has been set on: a GL
// window. Before that, a window is made without SDL_WINDOW_OPENGL.
extern const Uint32 kSdlGlWindowFlags;

// sdl_port.h -- what the files of the SDL port share: the window record
// behind a HWND and the helpers that cross file boundaries.
// Only the SDL port (platform/sdl/) and its own tests include this header.
#pragma once

#include <SDL.h>

#include "platform/message_record.h"
#include "platform/platform.h"

// A window's one device context, behind an HDC; its pixel format is fixed once.
struct HDC__ {
    HWND__* window;
    int format; // 0 until SetPixelFormat
};
typedef HDC__ PlatformDevice;

// The record behind an HWND. The native window is made once, by the first
// ChoosePixelFormat (or SetPixelFormat) on its device, as a GL window with
// the buffers asked for: until then sdl is null and the record holds what it
// will be made with.
struct HWND__ {
    SDL_Window* sdl;
    WNDPROC procedure;
    PlatformDevice device;
    char title[256]; // longer titles are cut short
    int x, y, width, height;
};
typedef HWND__ PlatformWindow;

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
// Makes the window's native window, hidden, from its record, with the GL
// attributes set now; false when the display offers no such window.
bool SdlMakeNativeWindow(PlatformWindow* window);
// Unloads OpenGL if a pixel format loaded it; called as SDL video stops.
void SdlUnloadGl();
// Our virtual-key code for an SDL key (keys.h): letters and digits by the
// character the key types on the user's layout; on a layout without Latin
// letters, the letter keys by their place on a US keyboard.
int SdlVirtualKey(const SDL_Keysym& key);
// Drops queued messages of a window that is going away.
void SdlForgetMessages(HWND window);
// Posts a message behind those already posted, as if an event had made it.
void SdlPostMessage(const MSG& message);

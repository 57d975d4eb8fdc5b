// sdl_port.h -- what the files of the SDL port share: the window record
// behind a HWND, the port's one state record, and the helpers that cross
// file boundaries. Only the SDL port (platform/sdl/) and its own tests
// include this header.
//
// The files call one way only, never back: platform_sdl.cpp (class, window,
// boxes, counter) calls sdl_messages.cpp (the queue), which calls
// sdl_keys.cpp (key codes) and sdl_ending.cpp (signals, a lost display);
// sdl_context.cpp (device and GL context) and sdl_window_place.cpp (style,
// place, monitors) call none of them; and all of them call sdl_port.cpp,
// which calls none.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <csignal>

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
    char title[256];       // the newest title; longer titles are cut short
    bool titlePending;     // title is newer than what the window system shows
    bool titleApplied;     // a title has been handed to the native window
    Uint64 titleAppliedAt; // when, in SDL ticks (ms)
    int x, y, width, height;
    LONG style; // GWL_STYLE: without WS_CAPTION the window has no frame
};
typedef HWND__ PlatformWindow;

// The code a key with no virtual-key code of its own gets in key messages.
const int kSdlUnnamedKey = 0xFF;

// A queued message; a key press also holds the text it typed (UTF-8).
struct SdlQueued {
    MSG message;
    char text[32];
};

// A fixed ring of queued messages, oldest first (sdl_messages.cpp).
template <int Size> struct SdlRing {
    SdlQueued slots[Size];
    int first;
    int count;

    SdlQueued& At(int position) { return slots[(first + position) % Size]; }
    bool Full() const { return count == Size; }
    int Free() const { return Size - count; }
    SdlQueued* Push(const MSG& message) {
        if (Full()) {
            return nullptr;
        }
        SdlQueued& slot = At(count++);
        slot.message = message;
        slot.text[0] = '\0';
        return &slot;
    }
    // Takes out the message at a position; the later ones move up one place.
    void RemoveAt(int position) {
        if (position == 0) {
            first = (first + 1) % Size;
        } else {
            for (int i = position + 1; i < count; ++i) {
                At(i - 1) = At(i);
            }
        }
        --count;
    }
    void Forget(HWND window) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            if (At(i).message.hwnd != window) {
                At(kept++) = At(i);
            }
        }
        count = kept;
    }
};

// Places in the message queue's rings: posted messages, key input.
const int kSdlPostedSize = 256;
const int kSdlInputSize = 1024;
// Processes forked for one message box whose ids are kept: SDL forks one per
// box, rarely more.
const int kSdlMostBoxProcesses = 4;

// Everything the port holds between calls, in one record (sdlPort). Each
// part is written by the file named beside it and read through the helpers
// below elsewhere.
struct SdlPortState {
    // The registered class; an empty name means none (platform_sdl.cpp).
    char className[128];
    WNDPROC classProcedure;
    HINSTANCE classInstance;
    HICON classIcon; // a window of the class shows it when it is SdlProgramIcon()

    // The one window, from its creation until DestroyWindow (platform_sdl.cpp).
    PlatformWindow window;
    bool windowLive;

    // OpenGL loaded by this port, once; SDL counts the loads of its GL
    // windows (sdl_context.cpp, unloaded by SdlUnloadGl).
    bool glLoaded;

    // The message queue (sdl_messages.cpp): posted messages and key input
    // in two rings, the quit request between them, and the key press last
    // taken out, with its text, for TranslateMessage.
    SdlRing<kSdlPostedSize> posted;
    SdlRing<kSdlInputSize> input;
    bool quitPosted;
    int quitCode;
    SdlQueued lastKey;

    // Message boxes (platform_sdl.cpp); all but the last are read and
    // written by signal or fork handlers.
    volatile sig_atomic_t boxUp;      // set while a box is being shown
    volatile sig_atomic_t boxForking; // a fork has begun while a box is up
    pid_t boxOwner;                   // our own process id
    int boxIds[2]; // pipe of the box processes' ids (read, write end), made per box
    pid_t boxProcesses[kSdlMostBoxProcesses]; // ids read from it so far
    int boxProcessCount;
    bool boxHandlerInstalled; // the fork handlers are in place
};
extern SdlPortState sdlPort;

// ---- sdl_port.cpp: the window record and the native window ----

// The live window a handle names, or null for null or stale handles.
PlatformWindow* SdlWindowOf(HWND window);
// The live window whose SDL window has this id, or null.
PlatformWindow* SdlWindowById(Uint32 windowId);
// The one live window, or null.
PlatformWindow* SdlOnlyWindow();
// Runs the window's procedure at once (a sent message, not a queued one).
LRESULT SdlSend(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
// A client size packed as WM_SIZE wants it, each side held to 0 .. 0xFFFF.
LPARAM SdlPackSize(int width, int height);
// The client size in pixels (the drawable size), packed as WM_SIZE wants it.
LPARAM SdlSizeParam(SDL_Window* sdl);
// The WM_ACTIVATE wParam: the given state, with the minimised flag set when
// the window is minimised now.
WPARAM SdlActivateParam(SDL_Window* sdl, WORD state);
// The handle of the program's own icon (built in), as LoadIconA gives it.
HICON SdlProgramIcon();
// Makes the window's native window, hidden, from its record, with the GL
// attributes set now, and the program's icon when the class has it; false
// when the display offers no such window.
bool SdlMakeNativeWindow(PlatformWindow* window);
// Unloads OpenGL if a pixel format loaded it; called as SDL video stops.
void SdlUnloadGl();
// Hands the window's newest title to the window system when one is pending
// and the last was handed over a frame ago or more; SetWindowTextA,
// PeekMessageA and SwapBuffers call it, so the newest title is shown within
// a frame.
void SdlFlushTitle(PlatformWindow* window);

// ---- sdl_keys.cpp ----

// Our virtual-key code for an SDL key (keys.h): letters and digits by the
// character the key types on the user's layout; on a layout without Latin
// letters, the letter keys by their place on a US keyboard.
int SdlVirtualKey(const SDL_Keysym& key);

// ---- sdl_ending.cpp ----

// The window to send WM_CLOSE once a SIGINT or SIGTERM has come
// (EndingSignal, platform/host.h), once only, else null; for a signal that
// came before the window exists, the window once it does. Every peek asks.
PlatformWindow* SdlWindowToCloseOnSignal();
// On a quit event: when the window's Wayland display connection has been
// lost, says so on standard error and ends the program with exit code 1;
// otherwise returns (the quit is a close).
void SdlEndIfDisplayLost();

// ---- sdl_messages.cpp ----

// Drops queued messages of a window that is going away.
void SdlForgetMessages(HWND window);
// Posts a message behind those already posted, as if an event had made it.
void SdlPostMessage(const MSG& message);

// port.h -- the SDL port (Linux: X11 and Wayland through SDL2): its one
// state record and the helpers its files share. Only the SDL port and its
// own tests include this header.
//
// What it models of Win32 is the shared queue and window record
// (platform/queue/) and, in its own files, what SDL makes it do
// differently: a native window made by the first pixel format (SDL fixes a
// window's buffers when it makes it), the window manager's frame
// (AdjustWindowRectEx adds none), the window system's events turned into
// messages, key codes by the user's layout, GL contexts and message boxes
// drawn by a child process. WM_SIZE is sent from CreateWindowExA, before the
// first ShowWindow, where Windows sends it from that ShowWindow; showing
// also queues the drawable size. Not modelled: more than one class or
// window, mouse messages, real icons and cursors (but the program's own).
//
// The files call one way only, never back: window.cpp (class, window,
// boxes, counter) calls messages.cpp (the events), which calls keys.cpp (key
// codes) and ending.cpp (signals, a lost display); context.cpp (device and
// GL context) and window_place.cpp (style, place, monitors) call none of
// them; and all of them call port.cpp, which calls none.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <csignal>

#include "platform/message_record.h"
#include "platform/platform.h"
#include "platform/queue/queue.h"
#include "platform/queue/window_record.h"

// The code a key with no virtual-key code of its own gets in key messages.
const int kSdlUnnamedKey = 0xFF;

// Places in the shared queue's rings this port uses: posted messages, key
// input (the rest of a burst waits in SDL's own queue).
const int kSdlPostedSize = 256;
const int kSdlInputSize = 1024;
// Processes forked for one message box whose ids are kept: SDL forks one per
// box, rarely more.
const int kSdlMostBoxProcesses = 4;

// Everything the port holds between calls beside the shared records, in one
// record (port). Each part is written by the file named beside it and read
// through the helpers below elsewhere.
struct PortState {
    // The one window's native window: null until the first pixel format
    // makes it (context.cpp), and again after DestroyWindow (window.cpp).
    SDL_Window* sdl;
    // The title handed to the window system at most once a frame (port.cpp).
    bool titlePending;     // the record's title is newer than what the window shows
    bool titleApplied;     // a title has been handed to the native window
    Uint64 titleAppliedAt; // when, in SDL ticks (ms)

    // OpenGL loaded by this port, once; SDL counts the loads of its GL
    // windows (context.cpp, unloaded by SdlUnloadGl).
    bool glLoaded;

    // Message boxes (window.cpp); all but the last are read and written by
    // signal or fork handlers.
    volatile sig_atomic_t boxUp;      // set while a box is being shown
    volatile sig_atomic_t boxForking; // a fork has begun while a box is up
    pid_t boxOwner;                   // our own process id
    int boxIds[2]; // pipe of the box processes' ids (read, write end), made per box
    pid_t boxProcesses[kSdlMostBoxProcesses]; // ids read from it so far
    int boxProcessCount;
    bool boxHandlerInstalled; // the fork handlers are in place

    // The window has been named for closing after SIGINT or SIGTERM (ending.cpp).
    bool endingCloseTaken;

    char programIcon; // its address is the handle of the program's icon (port.cpp)
};
extern PortState port;

// ---- port.cpp: the native window ----

// The live window whose SDL window has this id, or null.
HWND__* SdlWindowById(Uint32 windowId);
// The client size in pixels (the drawable size), packed as WM_SIZE wants it.
LPARAM SdlSizeParam(SDL_Window* sdl);
// The WM_ACTIVATE wParam: the given state, with the minimised flag set when
// the window is minimised now.
WPARAM SdlActivateParam(SDL_Window* sdl, WORD state);
// Makes the window's native window, hidden, from its record, with the GL
// attributes set now, and the program's icon when the class has it; false
// when the display offers no such window.
bool SdlMakeNativeWindow(HWND__* window);
// Unloads OpenGL if a pixel format loaded it; called as SDL video stops.
void SdlUnloadGl();
// Hands the window's newest title to the window system when one is pending
// and the last was handed over a frame ago or more; SetWindowTextA,
// PeekMessageA and SwapBuffers call it, so the newest title is shown within
// a frame.
void SdlFlushTitle(HWND__* window);

// ---- ending.cpp ----

// The window to send WM_CLOSE once a SIGINT or SIGTERM has come
// (EndingSignal, platform/host.h), once only, else null; for a signal that
// came before the window exists, the window once it does. Every peek asks.
HWND__* SdlWindowToCloseOnSignal();
// On a quit event: when the window's Wayland display connection has been
// lost, says so on standard error and ends the program with exit code 1;
// otherwise returns (the quit is a close).
void SdlEndIfDisplayLost();

// ---- keys.cpp ----

// Our virtual-key code for an SDL key (keys.h): letters and digits by the
// character the key types on the user's layout; on a layout without Latin
// letters, the letter keys by their place on a US keyboard.
int SdlVirtualKey(const SDL_Keysym& key);

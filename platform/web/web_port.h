// web_port.h -- what the files of the web port share: the port's one state
// record, the records behind the handles, and the helpers that cross file
// boundaries. Only the web port (platform/web/) and its test build include it.
#pragma once

#include <emscripten/html5.h>

#include "platform/message_record.h"
#include "platform/platform.h"

// A window's one device context, behind an HDC; its pixel format is fixed once.
struct HDC__ {
    HWND__* window;
    int format; // 0 until SetPixelFormat
};

// The record behind an HWND: the page's canvas.
struct HWND__ {
    WNDPROC procedure;
    HDC__ device;
    int width, height; // client size in CSS pixels, as the page last laid it out
    LONG style;        // GWL_STYLE: without WS_CAPTION the canvas covers the page's view
};

// Messages wait here until PeekMessageA takes them, oldest first.
const int kWebQueueSize = 1024;

// Everything the port keeps, in one place.
struct WebPort {
    // window class; an empty name means none registered
    char className[128];
    WNDPROC classProcedure;
    HINSTANCE classInstance;
    // the one window, from its creation until DestroyWindow
    HWND__ window;
    bool windowLive;
    bool shown;
    // the WebGL 2 context behind the HGLRC, 0 when none
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
    // the message queue and the posted quit request
    MSG queue[kWebQueueSize];
    int first;
    int queued;
    bool quitPosted;
    int quitCode;
    // whether a buffer swap has yielded to the page since the last peek
    bool yieldedSinceLastPeek;
    // the drawing buffer size last reported in WM_SIZE
    int drawableWidth, drawableHeight;
    // keys held down, by virtual-key code, and whether the page has the keyboard
    bool keyDown[256];
    bool focused;
};

extern WebPort web;

// The live window a handle names, or null for null or stale handles.
HWND__* WebWindowOf(HWND handle);
// Runs the window's procedure at once (a sent message, not a queued one).
LRESULT WebSend(HWND__* window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message behind those already waiting; a size message replaces a
// queued one of the same window (the newest size wins).
void WebPost(const MSG& message);
// Drops queued messages of a window that is going away.
void WebForgetMessages(HWND window);
// A size packed as WM_SIZE wants it, each side held to 0 .. 0xFFFF.
LPARAM WebPackSize(int width, int height);
// Sizes the canvas's drawing buffer to its CSS size times the device pixel
// ratio; true when that changed the drawable size kept in the record.
bool WebFitDrawingBuffer();
// Starts listening to the page's key, focus, visibility and resize events.
void WebListen();
// Stops listening and forgets the held keys.
void WebStopListening();
// Hands control to the page until its next animation frame, once a frame
// has been drawn (the buffer swap). Its own file, so a test build can count
// and hold frames.
void WebFrameDone();
// Hands control to the page for one turn of its event loop.
void WebYield();
// Whether the page's on-screen control for the key is held (touch_keys.cpp).
bool WebTouchKeyHeld(int virtualKey);
// The canvas's laid-out size in CSS pixels, as the page's layout made it.
void WebCanvasCssSize(int* width, int* height);

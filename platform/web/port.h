// port.h -- the web port (the browser page through emscripten, WebGL 2): its
// one state record and the helpers its files share. Only the web port and
// its test build include it.
//
// What it models of Win32 is the shared queue and window record
// (platform/queue/) and, in its own files, what the page makes it do
// differently: the window is the page's canvas (its client area, no
// frame), the page's title its title, a hidden page a minimised window and a
// page without the keyboard focus an inactive one; the page's events run
// while the program hands the page its turn (the buffer swap, or a peek on a
// pass that drew nothing, but the first); keys come by the page's key names; a message box
// is a dialog in the page. WM_SIZE is sent from CreateWindowExA, before the
// first ShowWindow, where Windows sends it from that ShowWindow. Not
// modelled: more than one class or window, window position, showing and
// hiding (the canvas is always in the page), icons and cursors (the page's
// own), mouse messages; the page has no close button the program can see.
//
// The files: window.cpp (class, window, title, boxes, counter),
// messages.cpp (the page's events into the queue, keys), context.cpp
// (device and WebGL context), window_place.cpp (place and the page's view
// as its monitor), pace.cpp (waiting for the page's next frame).
#pragma once

#include <emscripten/html5.h>

#include "platform/message_record.h"
#include "platform/platform.h"
#include "platform/queue/queue.h"
#include "platform/queue/window_record.h"

// Places in the shared queue's rings this port uses.
const int kWebQueueSize = 1024;

// The page's one monitor; its address is the HMONITOR.
struct HMONITOR__ {
    char unused;
};

// Everything the port keeps beside the shared records, in one place.
struct PortState {
    // whether ShowWindow has shown the window since it was made
    bool shown;
    // the WebGL 2 context behind the HGLRC, 0 when none, and the request
    // of the pixel format set, which decides its buffers (context.cpp)
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
    PIXELFORMATDESCRIPTOR request;
    // the port's own back buffer (context.cpp): a framebuffer of the
    // drawable's size with the request's depth, copied onto the canvas at
    // each swap; its names are 0 while there is none
    struct {
        unsigned int framebuffer, color, depth;
        int width, height;
    } back;
    // whether a buffer swap has yielded to the page since the last peek
    bool yieldedSinceLastPeek;
    // the drawing buffer size last reported in WM_SIZE
    int drawableWidth, drawableHeight;
    // keys held down, by virtual-key code, and whether the page has the keyboard
    bool keyDown[256];
    // keys whose on-screen control the page's touch holds (touch_keys.cpp)
    bool touchHeld[256];
    bool focused;
    // the page's view, the one monitor (window_place.cpp)
    HMONITOR__ pageView;
};

extern PortState port;

// Sizes the canvas's drawing buffer to its CSS size times the device pixel
// ratio; true when that changed the drawable size kept in the record.
bool WebFitDrawingBuffer();
// Makes the back buffer anew at the drawable's size when that changed and
// the context is current (context.cpp); else the next swap does.
void WebFitBackBuffer();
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
// The canvas's laid-out size in CSS pixels, as the page's layout made it
// (window_place.cpp).
void WebCanvasCssSize(int* width, int* height);

// window.cpp -- the web port: window class and the window, titles, message
// boxes and the high-resolution counter. The records are the shared ones
// (platform/queue/window_record.h).
//
// Models of Win32: one window class and one window; the window is the page's
// canvas "#canvas" (its client area; the page draws no frame, so
// AdjustWindowRectEx adds none); the title is the page's title; WM_SIZE gives
// the canvas's drawing buffer in device pixels (its CSS size times the
// device pixel ratio), as on a high-DPI desktop; a hidden page is a
// minimised window (WM_ACTIVATE with the minimised flag), a page without the
// keyboard focus an inactive one; a message box is a modal dialog in the
// page that returns IDOK once dismissed; the counter is the page's clock in
// microseconds.
// The window's place and monitor are in window_place.cpp.
// Not modelled: more than one class or window, window position (the page
// places the canvas), showing and hiding (the canvas is always in the page),
// icons and cursors (the page's own), moving, sizing, minimising or
// maximising from the program (PortSystemCommand ignores them), owner
// windows of message boxes, icons and buttons in them other than OK.

#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "platform/keys.h"
#include "platform/web/port.h"

PortState port;

// ---- the page (JavaScript) ----

// Whether the page has the canvas that stands for the window.
EM_JS(int, WebPageHasCanvas, (), { return document.querySelector('#canvas') ? 1 : 0; });

// Asks for the canvas's size in CSS pixels; the page's layout gives it that
// where the view is wide enough, else narrower at the same shape.
EM_JS(void, WebSetCanvasCssSize, (int width, int height),
      { Module.veltmoorSizeCanvas(width, height); });

// The title goes to the page at most once per display frame, always the
// newest (see the port's page script).
EM_JS(void, WebSetTitle, (const char* text), { Module.veltmoorTitle(UTF8ToString(text)); });

// Writes "caption: text" to the console, then shows a modal dialog in the
// page and resolves once the user has dismissed it.
EM_ASYNC_JS(void, WebShowMessageBox, (const char* text, const char* caption, int warning), {
    await Module.veltmoorMessageBox(UTF8ToString(caption), UTF8ToString(text), warning != 0);
});

// ---- the program's icon: the page's own ----

HICON PortProgramIcon() {
    return nullptr;
}

// ---- class ----

// Remembers the class; 0 when the page has no canvas to be the window.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (!ClassAcceptable(windowClass) || !WebPageHasCanvas()) {
        return 0;
    }
    RecordClass(windowClass);
    QueueSetLimits(kWebQueueSize, kWebQueueSize);
    return 1;
}

// Forgets the class; FALSE for an unknown class or while its window exists.
BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance) {
    return ForgetClass(name, instance) ? TRUE : FALSE;
}

// The canvas is the client area and has no frame: the rectangle stays.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD, BOOL, DWORD) {
    return rect ? TRUE : FALSE;
}

// ---- window ----

bool WebFitDrawingBuffer() {
    WebCanvasCssSize(&records.window.width, &records.window.height);
    double ratio = emscripten_get_device_pixel_ratio();
    int width = (int)(records.window.width * ratio + 0.5);
    int height = (int)(records.window.height * ratio + 0.5);
    if (width == port.drawableWidth && height == port.drawableHeight) {
        return false;
    }
    emscripten_set_canvas_element_size("#canvas", width, height);
    port.drawableWidth = width;
    port.drawableHeight = height;
    WebFitBackBuffer();
    return true;
}

// Takes the canvas as the window: its CSS size becomes the client size
// asked for, and WM_SIZE with that size is sent before it returns. The
// position is the page's business.
HWND CreateWindowExA(DWORD, LPCSTR name, LPCSTR title, DWORD style, int, int, int width, int height,
                     HWND, HMENU, HINSTANCE, LPVOID) {
    HWND__* window =
        width < 0 || height < 0 ? nullptr : RecordWindow(name, title, style, 0, 0, width, height);
    if (!window) {
        return nullptr;
    }
    port.shown = false;
    port.drawableWidth = port.drawableHeight = -1;
    WebSetCanvasCssSize(width, height);
    WebFitDrawingBuffer();
    WebSetTitle(title ? title : "");
    WebListen();
    SendToWindow(window, WM_SIZE, 0, PackSize(width, height));
    return window;
}

// The canvas is always in the page: showing sends WM_ACTIVATE (minimised
// while the page is hidden) and queues WM_SIZE with the drawable size, so
// the loop's first pass sets the viewport to the device pixels. Returns
// whether the window was shown before.
BOOL ShowWindow(HWND handle, int showCommand) {
    HWND__* target = WindowOf(handle);
    if (!target) {
        return FALSE;
    }
    BOOL wasShown = port.shown ? TRUE : FALSE;
    if (showCommand == SW_HIDE) {
        port.shown = false;
        return wasShown;
    }
    port.shown = true;
    EmscriptenVisibilityChangeEvent visibility = {};
    bool hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
                  visibility.hidden;
    SendToWindow(target, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, hidden ? 1 : 0), 0);
    QueueSize(target, PackSize(port.drawableWidth, port.drawableHeight));
    return wasShown;
}

// The page cannot bring itself to the front.
BOOL SetForegroundWindow(HWND handle) {
    return WindowOf(handle) ? TRUE : FALSE;
}

// The keys are read from the whole page, so the window has the keyboard
// whenever the page has it; returns the window then, else null.
HWND SetFocus(HWND handle) {
    if (!WindowOf(handle)) {
        return nullptr;
    }
    return GetFocus();
}

// Deactivates a shown window, sends WM_DESTROY and stops the window's
// events. The canvas keeps the last frame shown.
BOOL DestroyWindow(HWND handle) {
    HWND__* target = WindowOf(handle);
    if (!target) {
        return FALSE;
    }
    if (port.shown) {
        SendToWindow(target, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
    SendToWindow(target, WM_DESTROY, 0, 0);
    ForgetWindow(target);
    WebStopListening();
    port.shown = false;
    return TRUE;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    if (!WindowOf(handle) || !text) {
        return FALSE;
    }
    RecordTitle(WindowOf(handle), text);
    WebSetTitle(text);
    return TRUE;
}

// ---- message boxes ----

// Modal: the program goes on once the user has pressed OK (or Escape, which
// stands for OK in a box without Cancel).
int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    WebShowMessageBox(text ? text : "", caption ? caption : "",
                      (type & MB_ICONINFORMATION) != MB_ICONINFORMATION);
    return IDOK;
}

// ---- counter: the page's clock, in microseconds ----

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = 1000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    count->QuadPart = (LONGLONG)(emscripten_get_now() * 1000.0);
    return TRUE;
}

// window_place.cpp -- the web port's window place and monitor, as F11's
// fullscreen uses them, the canvas following the page's layout, the client
// area, and what the window system is (platform/host.h): the browser, which
// places the canvas itself.
//
// Models of Win32: the one monitor is the screen the page is on (CSS
// pixels, from 0,0; its work area the screen's available part); the
// window's outer rectangle is the canvas's, as the page shows it (it has no
// frame); GWL_STYLE is kept as set. SetWindowPos of a window without
// WS_CAPTION takes the canvas fullscreen with the page's Fullscreen API
// (laid over the page's view where the browser refuses); one with it leaves
// fullscreen and puts the canvas back into the page. Either way the canvas
// then has the size the page's layout gives it, and WM_SIZE its drawing
// buffer. Every later change of that size (the view resized, fullscreen
// entered or left by the browser) queues WM_SIZE (WebViewChanged).
// Not modelled: other indexes than GWL_STYLE, a position or size asked for
// (the page's layout places and sizes the canvas), the z order.

#include <emscripten.h>

#include "platform/host.h"
#include "platform/web/port.h"

// The canvas's rectangle in the page's view, CSS pixels, into four ints.
EM_JS(void, WebCanvasRect, (int* rect), {
    var box = document.querySelector('#canvas').getBoundingClientRect();
    HEAP32[rect >> 2] = Math.round(box.left);
    HEAP32[(rect >> 2) + 1] = Math.round(box.top);
    HEAP32[(rect >> 2) + 2] = Math.round(box.right);
    HEAP32[(rect >> 2) + 3] = Math.round(box.bottom);
});
// The screen and its available part, CSS pixels, into four ints.
EM_JS(void, WebScreenSize, (int* sizes), {
    HEAP32[sizes >> 2] = screen.width;
    HEAP32[(sizes >> 2) + 1] = screen.height;
    HEAP32[(sizes >> 2) + 2] = screen.availWidth || screen.width;
    HEAP32[(sizes >> 2) + 3] = screen.availHeight || screen.height;
});
// Takes the canvas fullscreen (covering 1) or back into the page.
EM_JS(void, WebPlaceCanvas, (int covering), { Module.veltmoorPlaceCanvas(covering != 0); });
// The canvas's size as laid out, rounded to whole CSS pixels.
EM_JS(void, WebReadCanvasSize, (int* width, int* height), {
    var box = document.querySelector('#canvas').getBoundingClientRect();
    HEAP32[width >> 2] = Math.round(box.width);
    HEAP32[height >> 2] = Math.round(box.height);
});

void WebCanvasCssSize(int* width, int* height) {
    WebReadCanvasSize(width, height);
}

// Called by the page whenever the canvas's laid-out size may have changed.
extern "C" EMSCRIPTEN_KEEPALIVE void WebViewChanged() {
    if (records.windowLive && WebFitDrawingBuffer()) {
        QueueSize(&records.window, PackSize(port.drawableWidth, port.drawableHeight));
    }
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    if (!WindowOf(handle) || !rect) {
        return FALSE;
    }
    int box[4];
    WebCanvasRect(box);
    *rect = RECT{box[0], box[1], box[2], box[3]};
    return TRUE;
}

// The canvas's drawing buffer, as WM_SIZE last reported it.
BOOL GetClientRect(HWND handle, LPRECT rect) {
    if (!WindowOf(handle) || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, port.drawableWidth, port.drawableHeight};
    return TRUE;
}

// The page is the window system here, and it places the canvas.
const char* DisplaySystem() {
    return "browser";
}

bool DisplayPlacesWindows() {
    return true;
}

BOOL SetWindowPos(HWND handle, HWND, int, int, int width, int height, UINT) {
    HWND__* window = WindowOf(handle);
    if (!window || width < 0 || height < 0) {
        return FALSE;
    }
    WebPlaceCanvas((window->style & WS_CAPTION) ? 0 : 1);
    WebFitDrawingBuffer();
    SendToWindow(window, WM_SIZE, 0, PackSize(port.drawableWidth, port.drawableHeight));
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND handle, DWORD flags) {
    return WindowOf(handle) || flags != MONITOR_DEFAULTTONULL ? &port.pageView : nullptr;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
    if (monitor != &port.pageView || !info || info->cbSize != sizeof(MONITORINFO)) {
        return FALSE;
    }
    int sizes[4];
    WebScreenSize(sizes);
    info->rcMonitor = RECT{0, 0, sizes[0], sizes[1]};
    info->rcWork = RECT{0, 0, sizes[2], sizes[3]};
    info->dwFlags = 1; // MONITORINFOF_PRIMARY
    return TRUE;
}

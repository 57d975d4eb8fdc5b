// window_place.cpp -- the web port's window place and monitor, as F11's
// fullscreen uses them, the client area, and what the window system is
// (platform/host.h): the browser, which places the canvas itself.
//
// Models of Win32: the one monitor is the page's view (the browser's
// viewport, in CSS pixels, from 0,0); the window's outer rectangle is the
// canvas's, as the page shows it (it has no frame); GWL_STYLE is kept as
// set. SetWindowPos sizes the canvas (CSS pixels) and sends WM_SIZE with its
// drawing buffer, as the port's other WM_SIZE; a window without WS_CAPTION
// is laid over the page's view from its top left corner, one with it goes
// back to its place in the page.
// Not modelled: other indexes than GWL_STYLE, a position asked for (the
// page places the canvas), the browser's own fullscreen (the page's view
// then grows, and the canvas keeps its size until the next SetWindowPos),
// the z order.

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
// The page's view in CSS pixels.
EM_JS(int, WebViewWidth, (), { return document.documentElement.clientWidth || innerWidth; });
EM_JS(int, WebViewHeight, (), { return document.documentElement.clientHeight || innerHeight; });
// Sizes the canvas and lays it over the page's view from its top left
// corner, or puts it back into the page's flow.
EM_JS(void, WebPlaceCanvas, (int width, int height, int overView), {
    var canvas = document.querySelector('#canvas');
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.position = overView ? "fixed" : "";
    canvas.style.left = overView ? "0" : "";
    canvas.style.top = overView ? "0" : "";
    canvas.style.zIndex = overView ? "1" : "";
});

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
    window->width = width;
    window->height = height;
    WebPlaceCanvas(width, height, (window->style & WS_CAPTION) ? 0 : 1);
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
    info->rcMonitor = RECT{0, 0, WebViewWidth(), WebViewHeight()};
    info->rcWork = info->rcMonitor;
    info->dwFlags = 1; // MONITORINFOF_PRIMARY
    return TRUE;
}

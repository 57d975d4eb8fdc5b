// web_window_place.cpp -- the web port's window style, place and monitor,
// as F11's fullscreen uses them, and the canvas following the page's layout.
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

#include "platform/web/web_port.h"

// The page's one monitor; its address is the HMONITOR.
struct HMONITOR__ {
    char unused;
};
static HMONITOR__ pageView;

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
    if (web.windowLive && WebFitDrawingBuffer()) {
        WebPost(MessageRecord(&web.window, WM_SIZE, 0,
                              WebPackSize(web.drawableWidth, web.drawableHeight)));
    }
}

LONG GetWindowLongA(HWND handle, int index) {
    HWND__* window = WebWindowOf(handle);
    return window && index == GWL_STYLE ? window->style : 0;
}

LONG SetWindowLongA(HWND handle, int index, LONG newValue) {
    HWND__* window = WebWindowOf(handle);
    if (!window || index != GWL_STYLE) {
        return 0;
    }
    LONG before = window->style;
    window->style = newValue;
    return before;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    if (!WebWindowOf(handle) || !rect) {
        return FALSE;
    }
    int box[4];
    WebCanvasRect(box);
    *rect = RECT{box[0], box[1], box[2], box[3]};
    return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND, int, int, int width, int height, UINT) {
    HWND__* window = WebWindowOf(handle);
    if (!window || width < 0 || height < 0) {
        return FALSE;
    }
    WebPlaceCanvas((window->style & WS_CAPTION) ? 0 : 1);
    WebFitDrawingBuffer();
    WebSend(window, WM_SIZE, 0, WebPackSize(web.drawableWidth, web.drawableHeight));
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND handle, DWORD flags) {
    return WebWindowOf(handle) || flags != MONITOR_DEFAULTTONULL ? &pageView : nullptr;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
    if (monitor != &pageView || !info || info->cbSize != sizeof(MONITORINFO)) {
        return FALSE;
    }
    int sizes[4];
    WebScreenSize(sizes);
    info->rcMonitor = RECT{0, 0, sizes[0], sizes[1]};
    info->rcWork = RECT{0, 0, sizes[2], sizes[3]};
    info->dwFlags = 1; // MONITORINFOF_PRIMARY
    return TRUE;
}

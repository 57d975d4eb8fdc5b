// fullscreen.cpp -- F11's fullscreen: the window loses its frame and covers
// its monitor, and gets both back, with the rectangle it had, the next time.

#include "shell/run_options.h"

static int isFullscreen;
static LONG windowedStyle;
static RECT windowedRect;

void ToggleFullscreen(HWND window) {
    if (!isFullscreen) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        windowedStyle = GetWindowLongA(window, GWL_STYLE);
        if (!windowedStyle || !GetWindowRect(window, &windowedRect) ||
            !GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
            return;
        }
        const RECT& area = monitor.rcMonitor;
        SetWindowLongA(window, GWL_STYLE, windowedStyle & ~(LONG)WS_OVERLAPPEDWINDOW);
        SetWindowPos(window, HWND_TOP, (int)area.left, (int)area.top, (int)(area.right - area.left),
                     (int)(area.bottom - area.top), SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        isFullscreen = 1;
    } else {
        SetWindowLongA(window, GWL_STYLE, windowedStyle);
        SetWindowPos(window, nullptr, (int)windowedRect.left, (int)windowedRect.top,
                     (int)(windowedRect.right - windowedRect.left),
                     (int)(windowedRect.bottom - windowedRect.top),
                     SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        isFullscreen = 0;
    }
}

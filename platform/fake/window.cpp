// window.cpp -- the fake's window class and window, its style, place and
// monitor, message boxes, the counter and the key states. The records are
// the shared ones (platform/queue/window_record.h); the fake adds the
// log, the failures and a frame of its own.
//
// Models of Win32: WM_SIZE sent by creating the window and WM_ACTIVATE by
// showing it (which answers whether the window was visible); WM_ACTIVATE
// (inactive) and WM_DESTROY sent by destroying it; GetFocus;
// GetAsyncKeyState's high bit; the window's style and outer rectangle
// (SetWindowPos sends WM_SIZE with the client size under the style), one
// 1920 x 1080 monitor. Does not model the frame of any particular system
// (8 pixels, a 31-pixel caption).

#include "platform/fake/port.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/message_record.h"

namespace {

// The one monitor's size, in pixels.
const long kMonitorWidth = 1920;
const long kMonitorHeight = 1080;

// The frame AdjustWindowRectEx adds around an overlapped window's client area.
const long kFrameSide = 8;
const long kFrameTop = 31;

// Hands a message straight to the window's procedure, as the system does
// from inside its own calls; nothing when there is no window.
LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND__* window = WindowOf(FakeWindow());
    return window ? SendToWindow(window, message, wParam, lParam) : 0;
}

// The client size of an outer size under the current style.
void SetClientSize(int width, int height) {
    if (records.window.style & WS_OVERLAPPEDWINDOW) {
        width -= 2 * kFrameSide;
        height -= kFrameTop + kFrameSide;
    }
    port.clientWidth = (WORD)(width * port.drawableScale);
    port.clientHeight = (WORD)(height * port.drawableScale);
}

// Whether a handle is the live window.
bool Live(HWND window) {
    return WindowOf(window) != nullptr;
}

} // namespace

// ---- window class and window ----

// The program's module holds one icon resource, number 1.
HICON PortProgramIcon() {
    return reinterpret_cast<HICON>(&port.programIcon);
}

WORD RegisterClassExA(const WNDCLASSEX* c) {
    if (Call("RegisterClassExA", {c->cbSize, c->style, c->lpfnWndProc, c->cbClsExtra, c->cbWndExtra,
                                  c->hInstance, c->hIcon, c->hCursor, c->hbrBackground,
                                  c->lpszMenuName, c->lpszClassName, c->hIconSm})) {
        return 0;
    }
    return RecordClass(c) ? 1 : 0;
}

// Like the real thing, a class that was never registered cannot go; unlike
// it, a class goes while its window stays (after a failure the test made).
BOOL UnregisterClassA(const char* className, HINSTANCE instance) {
    if (Call("UnregisterClassA", {className, instance})) {
        return FALSE;
    }
    return ForgetClass(className, instance, true) ? TRUE : FALSE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle) {
    if (Call("AdjustWindowRectEx",
             {rect->left, rect->top, rect->right, rect->bottom, style, hasMenu, exStyle})) {
        return FALSE;
    }
    if (style & WS_OVERLAPPEDWINDOW) {
        rect->left -= kFrameSide;
        rect->top -= kFrameTop;
        rect->right += kFrameSide;
        rect->bottom += kFrameSide;
    }
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    if (Call("CreateWindowExA", {exStyle, className, text, style, x, y, width, height, parent, menu,
                                 instance, param})) {
        return nullptr;
    }
    HWND__* window = RecordWindow(className, text, style, x, y, width, height);
    if (!window) {
        return nullptr;
    }
    port.title = window->title;
    port.windowRect = RECT{x, y, x + width, y + height};
    SetClientSize(width, height);
    Send(WM_SIZE, 0, MAKELPARAM(port.clientWidth, port.clientHeight));
    return window;
}

// Like the SDL port: showing sends WM_ACTIVATE and queues the client size.
BOOL ShowWindow(HWND window, int showCommand) {
    if (Call("ShowWindow", {window, showCommand}) || !Live(window)) {
        return FALSE;
    }
    BOOL wasVisible = port.windowVisible ? TRUE : FALSE;
    if (showCommand == SW_SHOW && !port.windowVisible) {
        port.windowVisible = true;
        port.focusOurs = true;
        Send(WM_ACTIVATE, WA_ACTIVE, 0);
        QueuePost(
            MessageRecord(window, WM_SIZE, 0, MAKELPARAM(port.clientWidth, port.clientHeight)));
    } else if (showCommand == SW_HIDE) {
        port.windowVisible = false;
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND window) {
    return Call("SetForegroundWindow", {window}) || !Live(window) ? FALSE : TRUE;
}

// Returns the window that had the keyboard before, or null.
HWND SetFocus(HWND window) {
    if (Call("SetFocus", {window}) || !Live(window)) {
        return nullptr;
    }
    HWND previous = port.focusOurs ? window : nullptr;
    port.focusOurs = true;
    return previous;
}

HWND GetFocus() {
    Call("GetFocus");
    return port.focusOurs ? FakeWindow() : nullptr;
}

// The active window is deactivated as it goes, then told it is destroyed.
BOOL DestroyWindow(HWND window) {
    if (Call("DestroyWindow", {window}) || !Live(window)) {
        return FALSE;
    }
    if (port.windowVisible) {
        Send(WM_ACTIVATE, WA_INACTIVE, 0);
    }
    Send(WM_DESTROY, 0, 0);
    ForgetWindow(WindowOf(window));
    port.windowVisible = false;
    port.focusOurs = false;
    return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text) {
    if (Call("SetWindowTextA", {window, text}) || !Live(window)) {
        return FALSE;
    }
    RecordTitle(WindowOf(window), text);
    port.title = text ? text : "";
    return TRUE;
}

// ---- window place and monitor ----

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (Call("GetWindowRect", {window}) || !Live(window) || !rect) {
        return FALSE;
    }
    *rect = port.windowRect;
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (Call("GetClientRect", {window}) || !Live(window) || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, port.clientWidth, port.clientHeight};
    return TRUE;
}

// ---- the window system (platform/host.h) ----

const char* DisplaySystem() {
    Call("DisplaySystem", {});
    return port.displaySystem.c_str();
}

bool DisplayPlacesWindows() {
    Call("DisplayPlacesWindows", {});
    return port.placesWindows;
}

void FakeSetDisplaySystem(const std::string& name, bool placesWindows) {
    port.displaySystem = name;
    port.placesWindows = placesWindows;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    if (Call("SetWindowPos", {window, insertAfter, x, y, width, height, flags}) || !Live(window)) {
        return FALSE;
    }
    port.windowRect = RECT{x, y, x + width, y + height};
    SetClientSize(width, height);
    Send(WM_SIZE, 0, MAKELPARAM(port.clientWidth, port.clientHeight));
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
    if (Call("MonitorFromWindow", {window, flags}) || !Live(window)) {
        return nullptr;
    }
    return FakeMonitor();
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
    if (Call("GetMonitorInfoA", {monitor}) || monitor != FakeMonitor() || !info ||
        info->cbSize != sizeof(MONITORINFO)) {
        return FALSE;
    }
    info->rcMonitor = RECT{0, 0, kMonitorWidth, kMonitorHeight};
    info->rcWork = RECT{0, 0, kMonitorWidth, kMonitorHeight - 40};
    info->dwFlags = 1; // MONITORINFOF_PRIMARY
    return TRUE;
}

// ---- message boxes ----

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    if (Call("MessageBoxA", {owner, text, caption, type})) {
        return 0;
    }
    port.messageBoxes.push_back(
        FakeMessageBox{owner, text ? text : "", caption ? caption : "", type});
    if (port.boxHook) {
        port.boxHook(); // the user dismisses it
    }
    return IDOK;
}

// ---- high-resolution counter ----

BOOL QueryPerformanceFrequency(LARGE_INTEGER* ticksPerSecond) {
    if (Call("QueryPerformanceFrequency")) {
        ticksPerSecond->QuadPart = 0;
        return FALSE;
    }
    ticksPerSecond->QuadPart = port.frequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (Call("QueryPerformanceCounter")) {
        count->QuadPart = 0;
        return FALSE;
    }
    count->QuadPart = port.counter;
    return TRUE;
}

// ---- key-state poll ----

std::int16_t GetAsyncKeyState(int virtualKey) {
    if (Call("GetAsyncKeyState", {virtualKey})) {
        return 0;
    }
    return port.keysDown.count(virtualKey) ? (std::int16_t)0x8000 : 0;
}

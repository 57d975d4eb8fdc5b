// port.cpp -- the null port, which does nothing, for bringing the shell up
// on a new system: every call succeeds without a native window or an OpenGL
// context (so the GL calls go nowhere), no message ever arrives from a
// system, the keys are up and message boxes go to standard error. The loop
// runs until a SIGINT or SIGTERM, which brings the quit request.
//
// Models of Win32: the shared queue and window record (platform/queue/),
// which nothing feeds; otherwise only the results of success and a
// high-resolution counter (nanoseconds of the steady clock). Does not
// model: a native window, key state or OpenGL context; a window place or
// monitor (a fixed 1000 x 400); a pixel format's buffers; any WGL extension.

#include <chrono>
#include <cstdio>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/queue/queue.h"
#include "platform/queue/window_record.h"

// Distinct non-null handles for a port that has nothing behind them.
template <typename Handle> static Handle Dummy() {
    static char object;
    return reinterpret_cast<Handle>(&object);
}

// Nothing comes from a system, and there is no window to act on.
// The only message from outside: the quit request, once a SIGINT or SIGTERM
// has come (platform/host.h), so those still end the loop.
void PortPumpMessages() {
    if (EndingSignal()) {
        PostQuitMessage(0);
    }
}
void PortSystemCommand(HWND, WPARAM) {}
HICON PortProgramIcon() {
    return nullptr;
}

WORD RegisterClassExA(const WNDCLASSEX* windowClass) {
    RecordClass(windowClass);
    return 1;
}
BOOL UnregisterClassA(const char* name, HINSTANCE instance) {
    ForgetClass(name, instance);
    return TRUE;
}
BOOL AdjustWindowRectEx(RECT*, DWORD, BOOL, DWORD) {
    return TRUE;
}
HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
    HWND window = RecordWindow(className, title, style, x, y, width, height);
    return window ? window : Dummy<HWND>();
}
BOOL ShowWindow(HWND, int) {
    return TRUE;
}
BOOL SetForegroundWindow(HWND) {
    return TRUE;
}
HWND SetFocus(HWND window) {
    return window;
}

HWND GetFocus() {
    return nullptr;
}
BOOL DestroyWindow(HWND window) {
    if (WindowOf(window)) {
        ForgetWindow(WindowOf(window));
    }
    return TRUE;
}
BOOL SetWindowTextA(HWND, const char*) {
    return TRUE;
}
BOOL GetWindowRect(HWND, RECT* rect) {
    *rect = RECT{0, 0, 1000, 400};
    return TRUE;
}
BOOL GetClientRect(HWND, RECT* rect) {
    *rect = RECT{0, 0, 1000, 400};
    return TRUE;
}
// No window system at all, so nothing it could place.
const char* DisplaySystem() {
    return "none";
}
bool DisplayPlacesWindows() {
    return false;
}
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) {
    return TRUE;
}
HMONITOR MonitorFromWindow(HWND, DWORD) {
    return Dummy<HMONITOR>();
}
BOOL GetMonitorInfoA(HMONITOR, MONITORINFO* info) {
    info->rcMonitor = info->rcWork = RECT{0, 0, 1000, 400};
    info->dwFlags = 1;
    return TRUE;
}

HDC GetDC(HWND) {
    return Dummy<HDC>();
}
int ReleaseDC(HWND, HDC) {
    return 1;
}
int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR*) {
    return 1;
}
BOOL SetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR*) {
    return TRUE;
}
BOOL SwapBuffers(HDC) {
    return TRUE;
}
int GetPixelFormat(HDC) {
    return 1;
}
int DescribePixelFormat(HDC, int, UINT, PIXELFORMATDESCRIPTOR* description) {
    *description = PIXELFORMATDESCRIPTOR{};
    return 1;
}
PROC wglGetProcAddress(LPCSTR) {
    return nullptr;
}
HGLRC wglCreateContext(HDC) {
    return Dummy<HGLRC>();
}
BOOL wglMakeCurrent(HDC, HGLRC) {
    return TRUE;
}
BOOL wglDeleteContext(HGLRC) {
    return TRUE;
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return IDOK;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = 1000000000;
    return TRUE;
}
BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    count->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    return TRUE;
}

std::int16_t GetAsyncKeyState(int) {
    return 0;
}

// platform_null.cpp -- a port that does nothing, for bringing the shell up on
// a new system: every call succeeds without a window or an OpenGL context
// (so the GL calls go nowhere), no message ever arrives, the keys are up and
// message boxes go to standard error. The loop runs until a SIGINT or
// SIGTERM, which brings the quit request.
//
// Models of Win32: only the results of success and a high-resolution
// counter (nanoseconds of the steady clock). Does not model: any window,
// message, key state or OpenGL context; a window style, place or monitor
// (a fixed 1000 x 400); a pixel format's buffers; any WGL extension.

#include <chrono>
#include <cstdio>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/platform.h"

// Distinct non-null handles for a port that has nothing behind them.
template <typename Handle> static Handle Dummy() {
    static char object;
    return reinterpret_cast<Handle>(&object);
}

HINSTANCE GetModuleHandleA(const char*) {
    return Dummy<HINSTANCE>();
}
HICON LoadIconA(HINSTANCE, LPCSTR) {
    return nullptr;
}
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    return nullptr;
}
WORD RegisterClassExA(const WNDCLASSEX*) {
    return 1;
}
BOOL UnregisterClassA(const char*, HINSTANCE) {
    return TRUE;
}
BOOL AdjustWindowRectEx(RECT*, DWORD, BOOL, DWORD) {
    return TRUE;
}
HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                     LPVOID) {
    return Dummy<HWND>();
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
BOOL DestroyWindow(HWND) {
    return TRUE;
}
BOOL SetWindowTextA(HWND, const char*) {
    return TRUE;
}
LONG GetWindowLongA(HWND, int) {
    return WS_OVERLAPPEDWINDOW;
}
LONG SetWindowLongA(HWND, int, LONG) {
    return WS_OVERLAPPEDWINDOW;
}
BOOL GetWindowRect(HWND, RECT* rect) {
    *rect = RECT{0, 0, 1000, 400};
    return TRUE;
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

// The only message: the quit request, once a SIGINT or SIGTERM has come
// (platform/host.h), so those still end the loop.
BOOL PeekMessageA(MSG* message, HWND, UINT, UINT, UINT) {
    if (!message || !EndingSignal()) {
        return FALSE;
    }
    *message = MSG{};
    message->message = WM_QUIT;
    return TRUE;
}
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}
LRESULT DispatchMessageA(const MSG*) {
    return 0;
}
LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
void PostQuitMessage(int) {}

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

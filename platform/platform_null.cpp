// platform_null.cpp -- a port that does nothing, for bringing the shell up on
// a new system: every call succeeds without a window or an OpenGL context
// (so the GL calls go nowhere), no message ever arrives, the keys are up and
// message boxes go to standard error. The loop runs until the process is
// killed.

#include <chrono>
#include <cstdio>

#include "platform/keys.h"
#include "platform/platform.h"

// Distinct non-null handles for a port that has nothing behind them.
template <typename Handle> static Handle Dummy() {
    static char object;
    return reinterpret_cast<Handle>(&object);
}

ModuleHandle GetModuleHandleA(const char*) {
    return Dummy<ModuleHandle>();
}
IconHandle LoadIconA(ModuleHandle, int) {
    return nullptr;
}
CursorHandle LoadCursorA(ModuleHandle, int) {
    return nullptr;
}
WORD RegisterClassExA(const WNDCLASSEX*) {
    return 1;
}
BOOL UnregisterClassA(const char*, ModuleHandle) {
    return TRUE;
}
BOOL AdjustWindowRectEx(RECT*, DWORD, BOOL, DWORD) {
    return TRUE;
}
WindowHandle CreateWindowExA(DWORD, const char*, const char*, DWORD, int, int, int, int,
                             ModuleHandle) {
    return Dummy<WindowHandle>();
}
BOOL ShowWindow(WindowHandle, int) {
    return TRUE;
}
BOOL SetForegroundWindow(WindowHandle) {
    return TRUE;
}
WindowHandle SetFocus(WindowHandle window) {
    return window;
}
BOOL DestroyWindow(WindowHandle) {
    return TRUE;
}
BOOL SetWindowTextA(WindowHandle, const char*) {
    return TRUE;
}

DeviceHandle GetDC(WindowHandle) {
    return Dummy<DeviceHandle>();
}
int ReleaseDC(WindowHandle, DeviceHandle) {
    return 1;
}
int ChoosePixelFormat(DeviceHandle, const PIXELFORMATDESCRIPTOR*) {
    return 1;
}
BOOL SetPixelFormat(DeviceHandle, int, const PIXELFORMATDESCRIPTOR*) {
    return TRUE;
}
BOOL SwapBuffers(DeviceHandle) {
    return TRUE;
}
ContextHandle wglCreateContext(DeviceHandle) {
    return Dummy<ContextHandle>();
}
BOOL wglMakeCurrent(DeviceHandle, ContextHandle) {
    return TRUE;
}
BOOL wglDeleteContext(ContextHandle) {
    return TRUE;
}

BOOL PeekMessageA(MSG*, WindowHandle, UINT, UINT, UINT) {
    return FALSE;
}
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}
LRESULT DispatchMessageA(const MSG*) {
    return 0;
}
LRESULT DefWindowProcA(WindowHandle, UINT, WPARAM, LPARAM) {
    return 0;
}
void PostQuitMessage(int) {}

int MessageBoxA(WindowHandle, const char* text, const char* caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return 1;
}

BOOL QueryPerformanceFrequency(std::int64_t* frequency) {
    *frequency = 1000000000;
    return TRUE;
}
BOOL QueryPerformanceCounter(std::int64_t* count) {
    *count = std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
                 .count();
    return TRUE;
}

std::int16_t GetAsyncKeyState(int) {
    return 0;
}

int main() {
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}

// bench_port.cpp -- see bench_port.h.

#include "bench/bench_port.h"

#include "platform/keys.h"
#include "platform/platform.h"

// Backs the platform calls with a key table, written by BenchHoldKey and read by GetAsyncKeyState,
// and with fixed answers for the window calls.
static bool held[256];

void BenchHoldKey(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < 256) {
        held[virtualKey] = down;
    }
}

std::int16_t GetAsyncKeyState(int virtualKey) {
    bool down = virtualKey >= 0 && virtualKey < 256 && held[virtualKey];
    // 0x8000 is the bit that says the key is down now. Codes outside the table read as released.
    return down ? (std::int16_t)0x8000 : 0;
}

// The benchmarks' keys are always the program's own.
HWND GetFocus() {
    // The address of a static gives a handle that is not null and stays the same from call to
    // call.
    static char window;
    return reinterpret_cast<HWND>(&window);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
void PostQuitMessage(int) {}
// F11 in the window procedure: never pressed here.
LONG GetWindowLongA(HWND, int) {
    return 0;
}
LONG SetWindowLongA(HWND, int, LONG) {
    return 0;
}
BOOL GetWindowRect(HWND, RECT*) {
    return FALSE;
}
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) {
    return FALSE;
}
HMONITOR MonitorFromWindow(HWND, DWORD) {
    return nullptr;
}
BOOL GetMonitorInfoA(HMONITOR, MONITORINFO*) {
    return FALSE;
}

// window_record.cpp -- the window class and window records every port
// shares, and the calls that only read or write them.
//
// Models of Win32: RegisterClassExA's refusal of a record whose cbSize is
// wrong and of a second class; UnregisterClassA's refusal while the class
// has a window; the program's module handle; the predefined icons
// (IDI_APPLICATION, IDI_WINLOGO) and the arrow cursor as distinct handles,
// and the module's icon resource 1; GWL_STYLE. Does not model: more than one
// class or window, other GWL_ indexes, icons or cursors by name, a stale
// handle that is still known (it is simply unknown).

#include <cstdio>
#include <cstring>

#include "platform/queue/queue.h"
#include "platform/queue/window_record.h"

WindowRecords records;

namespace {

HINSTANCE Module() {
    return reinterpret_cast<HINSTANCE>(&records.module);
}

} // namespace

bool ClassAcceptable(const WNDCLASSEXA* windowClass) {
    return windowClass && windowClass->cbSize == sizeof(WNDCLASSEXA) &&
           windowClass->lpszClassName && windowClass->lpfnWndProc && !records.className[0] &&
           std::strlen(windowClass->lpszClassName) < sizeof records.className;
}

bool RecordClass(const WNDCLASSEXA* windowClass) {
    if (!ClassAcceptable(windowClass)) {
        return false;
    }
    std::strcpy(records.className, windowClass->lpszClassName);
    records.classProcedure = windowClass->lpfnWndProc;
    records.classInstance = windowClass->hInstance;
    records.classIcon = windowClass->hIcon;
    return true;
}

bool ForgetClass(LPCSTR name, HINSTANCE instance, bool windowMayStay) {
    if (!name || !records.className[0] || std::strcmp(name, records.className) != 0 ||
        instance != records.classInstance || (records.windowLive && !windowMayStay)) {
        return false;
    }
    records.className[0] = '\0';
    records.classProcedure = nullptr;
    records.classInstance = nullptr;
    records.classIcon = nullptr;
    return true;
}

HWND__* RecordWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height) {
    if (!className || !records.className[0] || std::strcmp(className, records.className) != 0 ||
        records.windowLive || !(style & WS_OVERLAPPEDWINDOW)) {
        return nullptr;
    }
    HWND__& window = records.window;
    window = HWND__{};
    RecordTitle(&window, title);
    window.x = x;
    window.y = y;
    window.width = width;
    window.height = height;
    window.style = (LONG)style;
    window.procedure = records.classProcedure;
    window.device = HDC__{&window, 0};
    records.windowLive = true;
    return &window;
}

void ForgetWindow(HWND__* window) {
    QueueForget(window);
    *window = HWND__{};
    records.windowLive = false;
}

HWND__* WindowOf(HWND handle) {
    return records.windowLive && handle == &records.window ? &records.window : nullptr;
}

HWND__* OnlyWindow() {
    return records.windowLive ? &records.window : nullptr;
}

HWND__* DeviceWindow(HDC device) {
    return records.windowLive && device == &records.window.device ? &records.window : nullptr;
}

LRESULT SendToWindow(HWND__* window, UINT message, WPARAM wParam, LPARAM lParam) {
    return window->procedure(window, message, wParam, lParam);
}

LPARAM PackSize(int width, int height) {
    width = width < 0 ? 0 : (width > 0xFFFF ? 0xFFFF : width);
    height = height < 0 ? 0 : (height > 0xFFFF ? 0xFFFF : height);
    return MAKELPARAM((WORD)width, (WORD)height);
}

void RecordTitle(HWND__* window, LPCSTR text) {
    std::snprintf(window->title, sizeof window->title, "%s", text ? text : "");
}

HINSTANCE GetModuleHandleA(LPCSTR moduleName) {
    if (QueueCallFails("GetModuleHandleA", {moduleName}) || moduleName) {
        return nullptr;
    }
    return Module();
}

// The system's two predefined icons, and the program's own icon (resource 1
// of its module) where the port has one.
HICON LoadIconA(HINSTANCE module, LPCSTR iconName) {
    if (QueueCallFails("LoadIconA", {module, iconName})) {
        return nullptr;
    }
    if (module) {
        return module == Module() && iconName == MAKEINTRESOURCEA(1) ? PortProgramIcon() : nullptr;
    }
    if (iconName != IDI_APPLICATION && iconName != IDI_WINLOGO) {
        return nullptr;
    }
    return reinterpret_cast<HICON>(&records.icons[iconName == IDI_APPLICATION ? 0 : 1]);
}

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR cursorName) {
    if (QueueCallFails("LoadCursorA", {module, cursorName}) || module || cursorName != IDC_ARROW) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(&records.arrow);
}

LONG GetWindowLongA(HWND handle, int index) {
    if (QueueCallFails("GetWindowLongA", {handle, index})) {
        return 0;
    }
    HWND__* window = WindowOf(handle);
    return window && index == GWL_STYLE ? window->style : 0;
}

// Only records the style: a port applies it at the next SetWindowPos.
LONG SetWindowLongA(HWND handle, int index, LONG value) {
    if (QueueCallFails("SetWindowLongA", {handle, index, value})) {
        return 0;
    }
    HWND__* window = WindowOf(handle);
    if (!window || index != GWL_STYLE) {
        return 0;
    }
    LONG previous = window->style;
    window->style = value;
    return previous;
}

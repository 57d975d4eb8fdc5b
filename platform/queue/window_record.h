// window_record.h -- the records behind a port's HWND and HDC and its one
// window class, shared by every port: the class, the window procedure,
// GWL_STYLE, the title, the client size asked for, and the calls that read
// or write nothing but these (GetModuleHandleA, LoadIconA, LoadCursorA,
// GetWindowLongA, SetWindowLongA, in window_record.cpp).
//
// There is at most one class and one window. What a window is on the
// system (a native window, the page's canvas) stays in the port's own
// state record.
#pragma once

#include "platform/platform.h"

// A window's one device context, behind an HDC; its pixel format is fixed once.
struct HDC__ {
    HWND__* window;
    int format; // 0 until SetPixelFormat
};

// The record behind an HWND.
struct HWND__ {
    WNDPROC procedure;
    HDC__ device;
    char title[256];         // the newest title; longer titles are cut short
    int x, y, width, height; // as created or last placed (the port says in what units)
    LONG style;              // GWL_STYLE: without WS_CAPTION the window has no frame
};

// The one class and the one window, from RegisterClassExA and
// CreateWindowExA until UnregisterClassA and DestroyWindow.
struct WindowRecords {
    char className[128]; // empty while no class is registered
    WNDPROC classProcedure;
    HINSTANCE classInstance;
    HICON classIcon;
    HWND__ window;
    bool windowLive;
    // Their addresses are the handles of the program's module, the two
    // predefined icons (IDI_APPLICATION, IDI_WINLOGO) and the arrow cursor.
    char module, icons[2], arrow;
};
extern WindowRecords records;

// Defined by each port: what LoadIconA answers for the module's icon
// resource 1, the handle of the program's own icon; null where the system
// shows its own.
HICON PortProgramIcon();

// Keeps the class when Win32 would register it: a full-sized record with a
// name that fits and a procedure, while no class is registered. False, and
// nothing kept, otherwise.
bool RecordClass(const WNDCLASSEXA* windowClass);
// Whether RecordClass would keep this class now.
bool ClassAcceptable(const WNDCLASSEXA* windowClass);
// Forgets the class: false for another name or instance, and while its
// window exists unless the window may stay (the fake's, when a test has made
// DestroyWindow fail; Win32 refuses).
bool ForgetClass(LPCSTR name, HINSTANCE instance, bool windowMayStay = false);
// Makes the window's record from the class, when the name is the class's,
// no window exists and the style is an overlapped window's; null
// otherwise. Sends nothing.
HWND__* RecordWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height);
// Drops the window's queued messages and its record.
void ForgetWindow(HWND__* window);
// The live window a handle names, or null for null or stale handles.
HWND__* WindowOf(HWND handle);
// The one live window, or null.
HWND__* OnlyWindow();
// The live window whose device a handle names, or null.
HWND__* DeviceWindow(HDC device);
// Runs the window's procedure at once (a sent message, not a queued one).
LRESULT SendToWindow(HWND__* window, UINT message, WPARAM wParam, LPARAM lParam);
// A client size packed as WM_SIZE wants it, each side held to 0 .. 0xFFFF.
LPARAM PackSize(int width, int height);
// Keeps the window's newest title, cut short to fit.
void RecordTitle(HWND__* window, LPCSTR text);

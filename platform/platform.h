// platform.h -- everything the shell needs from the operating system.
//
// A port supplies every function declared here; exactly one port is linked
// into a program: platform_sdl.cpp (the real window), platform_fake.cpp (the
// scriptable one the shell tests drive) or platform_null.cpp (bring-up).
// The operations keep the names, arguments and results the shell is written
// against; what each port does inside them is its own business.
#pragma once

#include <cstdint>

// ---- handles (opaque; null means "none") ----

typedef struct PlatformModule* ModuleHandle;
typedef struct PlatformWindow* WindowHandle;
typedef struct PlatformDevice* DeviceHandle;
typedef struct PlatformContext* ContextHandle;
typedef struct PlatformIcon* IconHandle;
typedef struct PlatformCursor* CursorHandle;

typedef int BOOL;
typedef unsigned int UINT;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
typedef std::uint8_t BYTE;

#ifndef FALSE
#define FALSE 0
#define TRUE 1
#endif

// ---- messages ----

struct MSG {
    WindowHandle hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

enum : UINT {
    WM_NULL = 0,
    WM_SIZE,       // lParam: client width (low word), height (high word), in pixels
    WM_ACTIVATE,   // wParam: WA_* (low word), minimised flag (high word)
    WM_CLOSE,      // the user asks to close the window
    WM_QUIT,       // posted by PostQuitMessage; wParam: the exit code
    WM_KEYDOWN,    // wParam: virtual-key code (keys.h)
    WM_KEYUP,      // wParam: virtual-key code
    WM_CHAR,       // wParam: the character typed
    WM_SYSKEYDOWN, // a key pressed with Alt held; wParam: virtual-key code
    WM_SYSKEYUP,   // wParam: virtual-key code
    WM_SYSCOMMAND, // wParam: SC_* command
    WM_DESTROY,    // the window is being destroyed
};

// WM_ACTIVATE: low word of wParam.
enum : WORD { WA_INACTIVE = 0, WA_ACTIVE = 1 };

// WM_SYSCOMMAND: wParam.
enum : WPARAM {
    SC_MINIMIZE = 0xF000,
    SC_MAXIMIZE = 0xF010,
    SC_RESTORE = 0xF020,
    SC_CLOSE = 0xF030,
    SC_SCREENSAVE = 0xF140,
    SC_MONITORPOWER = 0xF170,
};

enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };

typedef LRESULT (*WNDPROC)(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam);

inline WORD LOWORD(std::uintptr_t value) {
    return (WORD)(value & 0xFFFF);
}
inline WORD HIWORD(std::uintptr_t value) {
    return (WORD)((value >> 16) & 0xFFFF);
}
inline LPARAM MAKELPARAM(WORD low, WORD high) {
    return (LPARAM)(((DWORD)high << 16) | low);
}

// ---- window class and window ----

enum : UINT { CS_OWNDC = 1u << 0, CS_HREDRAW = 1u << 1, CS_VREDRAW = 1u << 2 };

// WS_OVERLAPPEDWINDOW: caption, system menu, sizing border, minimise and maximise boxes.
enum : DWORD {
    WS_OVERLAPPEDWINDOW = 1u << 0,
    WS_CLIPSIBLINGS = 1u << 1,
    WS_CLIPCHILDREN = 1u << 2,
};
enum : DWORD { WS_EX_APPWINDOW = 1u << 0, WS_EX_WINDOWEDGE = 1u << 1 };

enum : int { SW_HIDE = 0, SW_SHOW = 1 };

// The system's predefined icons and cursor.
enum : int { IDI_APPLICATION = 1, IDI_WINLOGO = 2, IDC_ARROW = 1 };

struct WNDCLASSEX {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    ModuleHandle hInstance;
    IconHandle hIcon;
    CursorHandle hCursor;
    const void* hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
    IconHandle hIconSm;
};

struct RECT {
    long left;
    long top;
    long right;
    long bottom;
};

// The running program's own module; name must be null.
ModuleHandle GetModuleHandleA(const char* moduleName);
IconHandle LoadIconA(ModuleHandle module, int iconId);
CursorHandle LoadCursorA(ModuleHandle module, int cursorId);
// Registers the one window class; 0 on failure (no display reachable, say).
WORD RegisterClassExA(const WNDCLASSEX* windowClass);
BOOL UnregisterClassA(const char* className, ModuleHandle instance);
// Turns a wanted client rectangle into the window's outer rectangle.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle);
// Creates the window (hidden). Sends WM_SIZE to the class's procedure before
// it returns. Null on failure.
WindowHandle CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style,
                             int x, int y, int width, int height, ModuleHandle instance);
// Shows the window; sends WM_ACTIVATE to the procedure.
BOOL ShowWindow(WindowHandle window, int showCommand);
BOOL SetForegroundWindow(WindowHandle window);
WindowHandle SetFocus(WindowHandle window);
BOOL DestroyWindow(WindowHandle window);
BOOL SetWindowTextA(WindowHandle window, const char* text);

// ---- device context, pixel format, rendering context ----

enum : DWORD {
    PFD_DRAW_TO_WINDOW = 1u << 0,
    PFD_SUPPORT_OPENGL = 1u << 1,
    PFD_DOUBLEBUFFER = 1u << 2,
};
enum : BYTE { PFD_TYPE_RGBA = 0, PFD_MAIN_PLANE = 0 };

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the pixel-format request is 40 bytes");

DeviceHandle GetDC(WindowHandle window);
int ReleaseDC(WindowHandle window, DeviceHandle device);
// Index (1-based) of the closest format the device offers; 0 if none fits.
int ChoosePixelFormat(DeviceHandle device, const PIXELFORMATDESCRIPTOR* request);
// Fixes the device's format. The request decides the buffers of every
// rendering context made on this device afterwards.
BOOL SetPixelFormat(DeviceHandle device, int format, const PIXELFORMATDESCRIPTOR* request);
BOOL SwapBuffers(DeviceHandle device);

ContextHandle wglCreateContext(DeviceHandle device);
// With both null, leaves no context current.
BOOL wglMakeCurrent(DeviceHandle device, ContextHandle context);
BOOL wglDeleteContext(ContextHandle context);

// ---- message queue ----

// Takes at most one message and never waits; non-zero when one was taken.
// A posted quit request comes out here as WM_QUIT.
BOOL PeekMessageA(MSG* message, WindowHandle window, UINT filterMin, UINT filterMax,
                  UINT removeFlag);
// Queues the character message of a key message that types one.
BOOL TranslateMessage(const MSG* message);
// Runs the window procedure of the message's window.
LRESULT DispatchMessageA(const MSG* message);
LRESULT DefWindowProcA(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// ---- message boxes ----

enum : UINT { MB_OK = 0, MB_ICONWARNING = 1u << 4, MB_ICONINFORMATION = 1u << 5 };

// Modal; returns when the user has dismissed it.
int MessageBoxA(WindowHandle owner, const char* text, const char* caption, UINT type);

// ---- high-resolution counter ----

BOOL QueryPerformanceFrequency(std::int64_t* frequency);
BOOL QueryPerformanceCounter(std::int64_t* count);

// ---- entry ----

// The program's entry point, called by the port's main().
int WinMain(ModuleHandle instance, ModuleHandle previousInstance, char* commandLine,
            int showCommand);

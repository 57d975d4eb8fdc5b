// platform.h -- everything the shell needs from the operating system.
//
// On Windows this is the system itself: <windows.h>, opengl32 and glu32.
// Elsewhere it declares the same subset of Win32 and WGL, with the system's
// names, types, signatures and values, and a port supplies the functions on
// top of the message queue and window record they share (platform/queue/):
// exactly one port is linked into a program: platform/sdl/ (the Linux
// desktop window), platform/web/ (the browser page's canvas), platform/fake/
// (the scriptable one the shell, scene and conformance tests drive) or
// platform/null/ (bring-up). What a port does inside the calls is its own
// business; what the shell relies on of each is written beside it.
#pragma once

#ifdef _WIN32

#include "platform/windows_headers.h"

#else

#include <cstdint>

// ---- calling conventions: only 32-bit Windows has more than one ----

#define WINAPI
#define CALLBACK

// ---- basic types, with Win32's widths ----

typedef int BOOL;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int16_t SHORT;
typedef std::int32_t LONG;
typedef std::int64_t LONGLONG;
typedef unsigned int UINT;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

#ifndef FALSE
#define FALSE 0
#define TRUE 1
#endif

// ---- handles: each its own incomplete type; a port defines what is behind them ----

typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
typedef struct HGLRC__* HGLRC;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HMENU__* HMENU;
typedef struct HMONITOR__* HMONITOR;

// A resource named by number instead of text: the number in the low word.
#define MAKEINTRESOURCEA(id) ((LPSTR)(ULONG_PTR)(WORD)(id))
#define IS_INTRESOURCE(name) (((ULONG_PTR)(name) >> 16) == 0)

// ---- messages ----

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

#define WM_NULL 0x0000
#define WM_DESTROY 0x0002    // the window is being destroyed
#define WM_SIZE 0x0005       // lParam: client width (low word), height (high word), in pixels
#define WM_ACTIVATE 0x0006   // wParam: WA_* (low word), minimised flag (high word)
#define WM_CLOSE 0x0010      // the user asks to close the window
#define WM_QUIT 0x0012       // posted by PostQuitMessage; wParam: the exit code
#define WM_KEYDOWN 0x0100    // wParam: virtual-key code (keys.h)
#define WM_KEYUP 0x0101      // wParam: virtual-key code
#define WM_CHAR 0x0102       // wParam: the character typed
#define WM_SYSKEYDOWN 0x0104 // a key pressed with Alt held; wParam: virtual-key code
#define WM_SYSKEYUP 0x0105   // wParam: virtual-key code
#define WM_SYSCOMMAND 0x0112 // wParam: SC_* command

// WM_ACTIVATE: low word of wParam.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SYSCOMMAND: wParam.
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#define LOWORD(value) ((WORD)(((ULONG_PTR)(value)) & 0xFFFF))
#define HIWORD(value) ((WORD)((((ULONG_PTR)(value)) >> 16) & 0xFFFF))
#define MAKELONG(low, high) ((LONG)(((WORD)(low)) | (((DWORD)((WORD)(high))) << 16)))
#define MAKELPARAM(low, high) ((LPARAM)(DWORD)MAKELONG(low, high))
#define MAKEWPARAM(low, high) ((WPARAM)(DWORD)MAKELONG(low, high))

// ---- window class and window ----

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020

#define WS_OVERLAPPED 0x00000000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_THICKFRAME 0x00040000L
#define WS_SYSMENU 0x00080000L
#define WS_CAPTION 0x00C00000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CLIPSIBLINGS 0x04000000L
// Caption, system menu, sizing border, minimise and maximise boxes.
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_APPWINDOW 0x00040000L

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

// The system's predefined icons and cursor.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDC_ARROW MAKEINTRESOURCEA(32512)

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
typedef WNDCLASSEXA WNDCLASSEX;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;

// The running program's own module; the name must be null.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName);
// Registers the one window class; 0 on failure (no display reachable, say).
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Turns a wanted client rectangle into the window's outer rectangle.
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL hasMenu, DWORD exStyle);
// Creates the window (hidden). The class's procedure has WM_SIZE with the
// client size by the time the first ShowWindow returns (our ports send it
// from here, Windows from that ShowWindow). Null on failure.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
// Shows the window; sends WM_ACTIVATE to the procedure. Answers whether the
// window was visible before.
BOOL WINAPI ShowWindow(HWND window, int showCommand);
BOOL WINAPI SetForegroundWindow(HWND window);
// Gives the window the keyboard; returns the window of ours that had it, or null.
HWND WINAPI SetFocus(HWND window);
// Sends WM_ACTIVATE (inactive) when the window is the active one, then
// WM_DESTROY; its queued messages go with it.
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);

// ---- window style, place and monitor (fullscreen) ----

#define GWL_STYLE (-16)

// The window's style (GWL_STYLE); 0 on failure.
LONG WINAPI GetWindowLongA(HWND window, int index);
// Sets the style and returns the one before (0 on failure). Taking the frame
// off (no WS_CAPTION, WS_THICKFRAME) or putting it back shows with the next
// SetWindowPos that has SWP_FRAMECHANGED.
LONG WINAPI SetWindowLongA(HWND window, int index, LONG newValue);
// The outer rectangle of the window, in screen coordinates.
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
// The client area: left and top 0, right and bottom its width and height in
// pixels, as WM_SIZE reports them (on a high-DPI screen the drawable's, which
// may be larger than the window's outer size in screen coordinates).
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);

#define HWND_TOP ((HWND)0)
#define SWP_NOZORDER 0x0004
#define SWP_FRAMECHANGED 0x0020
#define SWP_NOOWNERZORDER 0x0200

// Moves and sizes the window (outer rectangle, screen coordinates); sends
// WM_SIZE with the new client size. A window without a frame that then
// covers its whole monitor is fullscreen.
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags);

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor; // the whole monitor, in screen coordinates
    RECT rcWork;    // less the task bars and docks
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

// The monitor that holds most of the window.
HMONITOR WINAPI MonitorFromWindow(HWND window, DWORD flags);
// cbSize must be set before the call.
BOOL WINAPI GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);

// ---- device context, pixel format, rendering context ----

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

#define PFD_GENERIC_FORMAT 0x00000040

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

HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC device);
// Index (1-based) of the closest format the device offers; 0 if none fits.
int WINAPI ChoosePixelFormat(HDC device, const PIXELFORMATDESCRIPTOR* request);
// Fixes the device's format. The request decides the buffers of every
// rendering context made on this device afterwards.
BOOL WINAPI SetPixelFormat(HDC device, int format, const PIXELFORMATDESCRIPTOR* request);
BOOL WINAPI SwapBuffers(HDC device);
// The index of the device's format; 0 before SetPixelFormat.
int WINAPI GetPixelFormat(HDC device);
// Fills *description (bytes: its size) with what the format gives: the
// buffers a context made on the device really has once one is current.
// Returns the highest format index, 0 on failure.
int WINAPI DescribePixelFormat(HDC device, int format, UINT bytes,
                               PIXELFORMATDESCRIPTOR* description);

HGLRC WINAPI wglCreateContext(HDC device);
// With both null, leaves no context current.
BOOL WINAPI wglMakeCurrent(HDC device, HGLRC context);
BOOL WINAPI wglDeleteContext(HGLRC context);

typedef std::intptr_t INT_PTR;
typedef INT_PTR(WINAPI* PROC)();
// An OpenGL or WGL extension function of the current context by name
// ("wglSwapIntervalEXT", "wglGetSwapIntervalEXT"), or null when the driver
// has none.
PROC WINAPI wglGetProcAddress(LPCSTR name);

// ---- message queue ----

// Takes at most one message and never waits; non-zero when one was taken.
// A posted quit request comes out here as WM_QUIT.
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax,
                         UINT removeFlag);
// Queues the character message of a key message that types one.
BOOL WINAPI TranslateMessage(const MSG* message);
// Runs the window procedure of the message's window.
LRESULT WINAPI DispatchMessageA(const MSG* message);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
// Queues a message behind the posted messages already waiting and returns at
// once; with no window it belongs to the thread (PeekMessageA with a window
// filter passes over it). FALSE when the window is not one of ours.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- message boxes ----

#define MB_OK 0x00000000L
#define MB_ICONWARNING 0x00000030L
#define MB_ICONINFORMATION 0x00000040L
#define IDOK 1

// Modal; returns when the user has dismissed it.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- high-resolution counter ----

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);

// ---- entry ----

// The program's entry point, called by the program's own main() on every
// port.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showCommand);

#endif

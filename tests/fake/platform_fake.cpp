// platform_fake.cpp -- the scriptable port behind fake.h: a log of every
// call, failures on demand, a message queue, key states, a counter the test
// sets and captured message boxes. No window and no OpenGL context exist.
//
// Models of Win32: the results the shell looks at (null, 0 or FALSE on a
// failure the test asks for); WM_SIZE sent by creating the window and
// WM_ACTIVATE by showing it (which answers whether the window was visible);
// WM_ACTIVATE (inactive) and WM_DESTROY sent by destroying it; PeekMessageA's
// window and range filters and Win32's order of retrieval: posted messages
// (FakePost, WM_CHAR from TranslateMessage), then the quit request whatever
// the filters, then input (FakeInput: key messages, a repeat joining a
// queued repeat of its key with the counts added); TranslateMessage's
// non-zero answer for every key message; Alt+F4 and SC_CLOSE (low four bits
// masked) in the default handling; GetFocus; GetAsyncKeyState's high bit;
// the window's style and outer rectangle (SetWindowPos sends WM_SIZE with the
// client size under the style) and client rectangle, one 1920 x 1080
// monitor, one pixel format described as double-buffered 8-bit RGBA with
// 24-bit depth, and the wglSwapIntervalEXT and wglGetSwapIntervalEXT
// extension (logged as calls; the interval starts at 1); the window system's
// name and whether it places windows (platform/host.h; X11 and no unless
// the test sets them). Does not model: windows,
// device or GL contexts (handles name dummies); keyboard layouts;
// the frame of any particular system (8 pixels, a 31-pixel caption).

#include <algorithm>
#include <deque>
#include <set>
#include <sstream>
#include <type_traits>

#include "tests/fake/fake.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/message_record.h"

// ---- handles: distinct dummy objects with names for the log ----

static char moduleObject, windowObject, deviceObject, contextObject;
static char appIconObject, logoIconObject, arrowObject, programIconObject, monitorObject;

static HINSTANCE const kModule = reinterpret_cast<HINSTANCE>(&moduleObject);
static HWND const kWindow = reinterpret_cast<HWND>(&windowObject);
static HDC const kDevice = reinterpret_cast<HDC>(&deviceObject);
static HGLRC const kContext = reinterpret_cast<HGLRC>(&contextObject);
static HICON const kAppIcon = reinterpret_cast<HICON>(&appIconObject);
static HICON const kLogoIcon = reinterpret_cast<HICON>(&logoIconObject);
static HCURSOR const kArrow = reinterpret_cast<HCURSOR>(&arrowObject);
static HICON const kProgramIcon = reinterpret_cast<HICON>(&programIconObject);
static HMONITOR const kMonitor = reinterpret_cast<HMONITOR>(&monitorObject);

// The one monitor's size, in pixels.
static const long kMonitorWidth = 1920;
static const long kMonitorHeight = 1080;

// The frame AdjustWindowRectEx adds around an overlapped window's client area.
static const long kFrameSide = 8;
static const long kFrameTop = 31;

// ---- the fake's state, in one record; FakeReset puts it back ----

struct FakeState {
    std::vector<std::string> calls;
    std::set<std::string> failing;
    std::deque<MSG> queue; // posted messages
    std::deque<MSG> input; // key messages from the keyboard
    bool quitPosted = false;
    int quitCode = 0;
    bool windowVisible = false;
    bool focusOurs = false;
    std::function<void()> boxHook;
    std::set<int> keysDown;
    std::int64_t counter = 0;
    std::int64_t frequency = 1000;
    std::function<void(int)> peekHook;
    int peekCount = 0;
    int drawableScale = 1;
    LRESULT defaultResult = 0;
    std::vector<FakeMessageBox> messageBoxes;
    std::string title;

    std::string registeredClass; // empty while no class is registered
    WNDPROC windowProc = nullptr;
    bool windowExists = false;
    WORD clientWidth = 0, clientHeight = 0; // in pixels, as WM_SIZE reports them
    LONG windowStyle = 0;
    RECT windowRect = {}; // outer rectangle
    bool deviceTaken = false;
    bool pixelFormatSet = false;
    bool contextExists = false;
    bool recording = true;
    int swapInterval = 1; // the fake driver's default
    std::string displaySystem = "X11";
    bool placesWindows = false;
};
static FakeState fake;

void FakeReset() {
    fake = FakeState();
}

// ---- the log ----

static std::string Name(const void* handle) {
    if (!handle) {
        return "null";
    }
    if (handle == kModule) {
        return "module";
    }
    if (handle == kWindow) {
        return "window";
    }
    if (handle == kDevice) {
        return "device";
    }
    if (handle == kContext) {
        return "context";
    }
    if (handle == kAppIcon) {
        return "appicon";
    }
    if (handle == kLogoIcon) {
        return "logoicon";
    }
    if (handle == kArrow) {
        return "arrow";
    }
    if (handle == kProgramIcon) {
        return "programicon";
    }
    if (handle == kMonitor) {
        return "monitor";
    }
    std::ostringstream out;
    out << handle;
    return out.str();
}

// A text, or a resource number (MAKEINTRESOURCEA) as its number.
static void Put(std::ostringstream& out, const char* text) {
    if (text && IS_INTRESOURCE(text)) {
        out << ' ' << (ULONG_PTR)text;
        return;
    }
    out << ' ' << (text ? text : "null");
}
static void Put(std::ostringstream& out, WNDPROC proc) {
    out << ' ' << (proc ? "proc" : "null");
}
static void Put(std::ostringstream& out, long long number) {
    out << ' ' << number;
}
static void Put(std::ostringstream& out, const PIXELFORMATDESCRIPTOR* request) {
    if (!request) {
        out << " null";
        return;
    }
    const PIXELFORMATDESCRIPTOR& r = *request;
    const long long fields[] = {
        r.nSize,           r.nVersion,       r.dwFlags,         r.iPixelType,  r.cColorBits,
        r.cRedBits,        r.cRedShift,      r.cGreenBits,      r.cGreenShift, r.cBlueBits,
        r.cBlueShift,      r.cAlphaBits,     r.cAlphaShift,     r.cAccumBits,  r.cAccumRedBits,
        r.cAccumGreenBits, r.cAccumBlueBits, r.cAccumAlphaBits, r.cDepthBits,  r.cStencilBits,
        r.cAuxBuffers,     r.iLayerType,     r.bReserved,       r.dwLayerMask, r.dwVisibleMask,
        r.dwDamageMask};
    for (long long field : fields) {
        out << ' ' << field;
    }
}
// Any other handle goes out by its name.
template <typename Object> static void Put(std::ostringstream& out, Object* handle) {
    out << ' ' << Name(handle);
}
// Any other integer type goes out as a decimal number.
template <typename Number, typename = std::enable_if_t<std::is_integral<Number>::value>>
static void Put(std::ostringstream& out, Number number) {
    Put(out, (long long)number);
}

static void PutAll(std::ostringstream&) {}
template <typename First, typename... Rest>
static void PutAll(std::ostringstream& out, First first, Rest... rest) {
    Put(out, first);
    PutAll(out, rest...);
}

// Logs the call; true when the test has made this operation fail.
template <typename... Args> static bool Call(const char* operation, Args... args) {
    if (!fake.recording) {
        return fake.failing.count(operation) != 0;
    }
    std::ostringstream out;
    out << operation;
    PutAll(out, args...);
    fake.calls.push_back(out.str());
    return fake.failing.count(operation) != 0;
}

const std::vector<std::string>& FakeCalls() {
    return fake.calls;
}
void FakeSetRecording(bool on) {
    fake.recording = on;
}
void FakeRecord(const std::string& entry) {
    fake.calls.push_back(entry);
}
void FakeFail(const std::string& operation) {
    fake.failing.insert(operation);
}

// ---- scripting ----

void FakePost(UINT message, WPARAM wParam, LPARAM lParam) {
    fake.queue.push_back(MessageRecord(kWindow, message, wParam, lParam));
}
static const LPARAM kRepeatBit = (LPARAM)1 << 30;

void FakeInput(UINT message, WPARAM wParam, LPARAM lParam) {
    // A repeat joins a repeat of the same key still waiting: one message
    // whose count (bits 0-15) is the sum.
    if (message == WM_KEYDOWN && (lParam & kRepeatBit) && !fake.input.empty()) {
        MSG& last = fake.input.back();
        if (last.message == WM_KEYDOWN && last.wParam == wParam && (last.lParam & kRepeatBit)) {
            LPARAM count = (last.lParam & 0xFFFF) + (lParam & 0xFFFF);
            last.lParam = (last.lParam & ~(LPARAM)0xFFFF) | (count > 0xFFFF ? 0xFFFF : count);
            return;
        }
    }
    fake.input.push_back(MessageRecord(kWindow, message, wParam, lParam));
}
void FakeSetFocus(bool ours) {
    fake.focusOurs = ours;
}
void FakeOnMessageBox(std::function<void()> hook) {
    fake.boxHook = std::move(hook);
}
void FakeSetKey(int virtualKey, bool down) {
    if (down) {
        fake.keysDown.insert(virtualKey);
    } else {
        fake.keysDown.erase(virtualKey);
    }
}
void FakeSetCounter(std::int64_t count) {
    fake.counter = count;
}
void FakeSetFrequency(std::int64_t ticksPerSecond) {
    fake.frequency = ticksPerSecond;
}
void FakeOnPeek(std::function<void(int pass)> hook) {
    fake.peekHook = std::move(hook);
}
void FakeSetDrawableScale(int scale) {
    fake.drawableScale = scale;
}
void FakeSetDefaultResult(LRESULT result) {
    fake.defaultResult = result;
}
const std::vector<FakeMessageBox>& FakeMessageBoxes() {
    return fake.messageBoxes;
}
std::string FakeTitle() {
    return fake.title;
}

// Hands a message straight to the window's procedure, as the system does
// from inside its own calls; nothing when there is no window.
static LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!fake.windowExists || !fake.windowProc) {
        return 0;
    }
    return fake.windowProc(kWindow, message, wParam, lParam);
}

// ---- window class and window ----

HINSTANCE GetModuleHandleA(const char* moduleName) {
    if (Call("GetModuleHandleA", moduleName) || moduleName) {
        return nullptr;
    }
    return kModule;
}

// The program's module holds one icon resource, number 1.
HICON LoadIconA(HINSTANCE module, LPCSTR iconName) {
    if (Call("LoadIconA", module, iconName)) {
        return nullptr;
    }
    if (module) {
        return module == kModule && iconName == MAKEINTRESOURCEA(1) ? kProgramIcon : nullptr;
    }
    return iconName == IDI_APPLICATION ? kAppIcon : iconName == IDI_WINLOGO ? kLogoIcon : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR cursorName) {
    if (Call("LoadCursorA", module, cursorName) || module || cursorName != IDC_ARROW) {
        return nullptr;
    }
    return kArrow;
}

WORD RegisterClassExA(const WNDCLASSEX* c) {
    if (Call("RegisterClassExA", c->cbSize, c->style, c->lpfnWndProc, c->cbClsExtra, c->cbWndExtra,
             c->hInstance, c->hIcon, c->hCursor, c->hbrBackground, c->lpszMenuName,
             c->lpszClassName, c->hIconSm)) {
        return 0;
    }
    if (!c->lpszClassName || !fake.registeredClass.empty()) {
        return 0;
    }
    fake.registeredClass = c->lpszClassName;
    fake.windowProc = c->lpfnWndProc;
    return 1;
}

BOOL UnregisterClassA(const char* className, HINSTANCE instance) {
    if (Call("UnregisterClassA", className, instance)) {
        return FALSE;
    }
    // Like the real thing, a class that was never registered cannot go.
    if (fake.registeredClass.empty() || !className || fake.registeredClass != className) {
        return FALSE;
    }
    fake.registeredClass.clear();
    fake.windowProc = nullptr;
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle) {
    if (Call("AdjustWindowRectEx", rect->left, rect->top, rect->right, rect->bottom, style, hasMenu,
             exStyle)) {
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

// The client size of an outer size under the current style.
static void SetClientSize(int width, int height) {
    if (fake.windowStyle & WS_OVERLAPPEDWINDOW) {
        width -= 2 * kFrameSide;
        height -= kFrameTop + kFrameSide;
    }
    fake.clientWidth = (WORD)(width * fake.drawableScale);
    fake.clientHeight = (WORD)(height * fake.drawableScale);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    if (Call("CreateWindowExA", exStyle, className, text, style, x, y, width, height, parent, menu,
             instance, param)) {
        return nullptr;
    }
    if (fake.registeredClass.empty() || !className || fake.registeredClass != className ||
        fake.windowExists) {
        return nullptr;
    }
    fake.windowExists = true;
    fake.title = text ? text : "";
    fake.windowStyle = (LONG)style;
    fake.windowRect = RECT{x, y, x + width, y + height};
    SetClientSize(width, height);
    Send(WM_SIZE, 0, MAKELPARAM(fake.clientWidth, fake.clientHeight));
    return kWindow;
}

BOOL ShowWindow(HWND window, int showCommand) {
    if (Call("ShowWindow", window, showCommand) || window != kWindow || !fake.windowExists) {
        return FALSE;
    }
    BOOL wasVisible = fake.windowVisible ? TRUE : FALSE;
    // Like the SDL port: showing sends WM_ACTIVATE and queues the client size.
    if (showCommand == SW_SHOW && !fake.windowVisible) {
        fake.windowVisible = true;
        fake.focusOurs = true;
        Send(WM_ACTIVATE, WA_ACTIVE, 0);
        fake.queue.push_back(
            MessageRecord(kWindow, WM_SIZE, 0, MAKELPARAM(fake.clientWidth, fake.clientHeight)));
    } else if (showCommand == SW_HIDE) {
        fake.windowVisible = false;
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND window) {
    if (Call("SetForegroundWindow", window) || window != kWindow || !fake.windowExists) {
        return FALSE;
    }
    return TRUE;
}

// Returns the window that had the keyboard before, or null.
HWND SetFocus(HWND window) {
    if (Call("SetFocus", window) || window != kWindow || !fake.windowExists) {
        return nullptr;
    }
    HWND previous = fake.focusOurs ? kWindow : nullptr;
    fake.focusOurs = true;
    return previous;
}

HWND GetFocus() {
    Call("GetFocus");
    return fake.focusOurs ? kWindow : nullptr;
}

BOOL DestroyWindow(HWND window) {
    if (Call("DestroyWindow", window) || window != kWindow || !fake.windowExists) {
        return FALSE;
    }
    // The active window is deactivated as it goes, then told it is destroyed.
    if (fake.windowVisible) {
        Send(WM_ACTIVATE, WA_INACTIVE, 0);
    }
    Send(WM_DESTROY, 0, 0);
    auto ours = [](const MSG& m) { return m.hwnd == kWindow; };
    fake.queue.erase(std::remove_if(fake.queue.begin(), fake.queue.end(), ours), fake.queue.end());
    fake.input.erase(std::remove_if(fake.input.begin(), fake.input.end(), ours), fake.input.end());
    fake.windowExists = false;
    fake.windowVisible = false;
    fake.focusOurs = false;
    return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text) {
    if (Call("SetWindowTextA", window, text) || window != kWindow || !fake.windowExists) {
        return FALSE;
    }
    fake.title = text ? text : "";
    return TRUE;
}

// ---- window style, place and monitor ----

LONG GetWindowLongA(HWND window, int index) {
    if (Call("GetWindowLongA", window, index) || window != kWindow || !fake.windowExists ||
        index != GWL_STYLE) {
        return 0;
    }
    return fake.windowStyle;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    if (Call("SetWindowLongA", window, index, value) || window != kWindow || !fake.windowExists ||
        index != GWL_STYLE) {
        return 0;
    }
    LONG previous = fake.windowStyle;
    fake.windowStyle = value;
    return previous;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (Call("GetWindowRect", window) || window != kWindow || !fake.windowExists || !rect) {
        return FALSE;
    }
    *rect = fake.windowRect;
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (Call("GetClientRect", window) || window != kWindow || !fake.windowExists || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, fake.clientWidth, fake.clientHeight};
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    if (Call("SetWindowPos", window, insertAfter, x, y, width, height, flags) ||
        window != kWindow || !fake.windowExists) {
        return FALSE;
    }
    fake.windowRect = RECT{x, y, x + width, y + height};
    SetClientSize(width, height);
    Send(WM_SIZE, 0, MAKELPARAM(fake.clientWidth, fake.clientHeight));
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
    if (Call("MonitorFromWindow", window, flags) || window != kWindow || !fake.windowExists) {
        return nullptr;
    }
    return kMonitor;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
    if (Call("GetMonitorInfoA", monitor) || monitor != kMonitor || !info ||
        info->cbSize != sizeof(MONITORINFO)) {
        return FALSE;
    }
    info->rcMonitor = RECT{0, 0, kMonitorWidth, kMonitorHeight};
    info->rcWork = RECT{0, 0, kMonitorWidth, kMonitorHeight - 40};
    info->dwFlags = 1; // MONITORINFOF_PRIMARY
    return TRUE;
}

// ---- device context, pixel format, rendering context ----

HDC GetDC(HWND window) {
    if (Call("GetDC", window) || window != kWindow || !fake.windowExists) {
        return nullptr;
    }
    fake.deviceTaken = true;
    return kDevice;
}

int ReleaseDC(HWND window, HDC device) {
    if (Call("ReleaseDC", window, device) || window != kWindow || device != kDevice ||
        !fake.deviceTaken) {
        return 0;
    }
    fake.deviceTaken = false;
    return 1;
}

int ChoosePixelFormat(HDC device, const PIXELFORMATDESCRIPTOR* request) {
    if (Call("ChoosePixelFormat", device, request) || device != kDevice || !request) {
        return 0;
    }
    return 1;
}

BOOL SetPixelFormat(HDC device, int format, const PIXELFORMATDESCRIPTOR* request) {
    if (Call("SetPixelFormat", device, format, request) || device != kDevice || format != 1) {
        return FALSE;
    }
    fake.pixelFormatSet = true;
    return TRUE;
}

BOOL SwapBuffers(HDC device) {
    if (Call("SwapBuffers", device) || device != kDevice || !fake.deviceTaken) {
        return FALSE;
    }
    return TRUE;
}

int GetPixelFormat(HDC device) {
    if (Call("GetPixelFormat", device) || device != kDevice || !fake.pixelFormatSet) {
        return 0;
    }
    return 1;
}

// The one format: double-buffered RGBA, 8 bits a channel, 24-bit depth.
int DescribePixelFormat(HDC device, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description) {
    if (Call("DescribePixelFormat", device, format, bytes) || device != kDevice || format != 1 ||
        !description || bytes < sizeof(PIXELFORMATDESCRIPTOR)) {
        return 0;
    }
    *description = PIXELFORMATDESCRIPTOR{};
    description->nSize = sizeof(PIXELFORMATDESCRIPTOR);
    description->nVersion = 1;
    description->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    description->cColorBits = 24; // without alpha, as Win32 counts
    description->cRedBits = description->cGreenBits = description->cBlueBits = 8;
    description->cAlphaBits = 8;
    description->cDepthBits = 24;
    return 1;
}

// wglSwapIntervalEXT of the fake driver: logs the interval and keeps it.
static BOOL WINAPI FakeSwapInterval(int interval) {
    if (Call("wglSwapIntervalEXT", interval)) {
        return FALSE;
    }
    fake.swapInterval = interval;
    return TRUE;
}

// wglGetSwapIntervalEXT of the fake driver: the interval in force.
static int WINAPI FakeGetSwapInterval() {
    Call("wglGetSwapIntervalEXT");
    return fake.swapInterval;
}

// The fake driver has the swap-control extension and nothing else.
PROC wglGetProcAddress(LPCSTR name) {
    if (Call("wglGetProcAddress", name) || !fake.contextExists || !name) {
        return nullptr;
    }
    if (std::string(name) == "wglSwapIntervalEXT") {
        return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(FakeSwapInterval));
    }
    if (std::string(name) == "wglGetSwapIntervalEXT") {
        return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(FakeGetSwapInterval));
    }
    return nullptr;
}

// ---- the window system (platform/host.h) ----

const char* DisplaySystem() {
    Call("DisplaySystem");
    return fake.displaySystem.c_str();
}

bool DisplayPlacesWindows() {
    Call("DisplayPlacesWindows");
    return fake.placesWindows;
}

void FakeSetDisplaySystem(const std::string& name, bool placesWindows) {
    fake.displaySystem = name;
    fake.placesWindows = placesWindows;
}

HGLRC wglCreateContext(HDC device) {
    if (Call("wglCreateContext", device) || device != kDevice || !fake.pixelFormatSet ||
        fake.contextExists) {
        return nullptr;
    }
    fake.contextExists = true;
    return kContext;
}

BOOL wglMakeCurrent(HDC device, HGLRC context) {
    if (Call("wglMakeCurrent", device, context)) {
        return FALSE;
    }
    if (!device && !context) {
        return TRUE;
    }
    return device == kDevice && context == kContext && fake.contextExists ? TRUE : FALSE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (Call("wglDeleteContext", context) || context != kContext || !fake.contextExists) {
        return FALSE;
    }
    fake.contextExists = false;
    return TRUE;
}

// ---- message queue ----

// The first message of a queue that passes the filters, or end().
static std::deque<MSG>::iterator FirstMatch(std::deque<MSG>& from, HWND window, UINT filterMin,
                                            UINT filterMax) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        // A quit request queued by a test passes every filter.
        bool quit = it->message == WM_QUIT;
        bool windowMatches = !window || it->hwnd == window;
        bool rangeMatches = (filterMin == 0 && filterMax == 0) ||
                            (it->message >= filterMin && it->message <= filterMax);
        if (quit || (windowMatches && rangeMatches)) {
            return it;
        }
    }
    return from.end();
}

// Posted messages, then the quit request, then input.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag) {
    ++fake.peekCount;
    if (fake.peekHook) {
        fake.peekHook(fake.peekCount);
    }
    if (Call("PeekMessageA", window, filterMin, filterMax, removeFlag)) {
        return FALSE;
    }
    bool remove = (removeFlag & PM_REMOVE) != 0;
    auto posted = FirstMatch(fake.queue, window, filterMin, filterMax);
    if (posted != fake.queue.end()) {
        *message = *posted;
        if (remove) {
            fake.queue.erase(posted);
        }
        return TRUE;
    }
    if (fake.quitPosted) {
        *message = MessageRecord(nullptr, WM_QUIT, (WPARAM)fake.quitCode, 0);
        if (remove) {
            fake.quitPosted = false;
        }
        return TRUE;
    }
    auto key = FirstMatch(fake.input, window, filterMin, filterMax);
    if (key != fake.input.end()) {
        *message = *key;
        if (remove) {
            fake.input.erase(key);
        }
        return TRUE;
    }
    return FALSE;
}

// The character a key types without Shift, or 0.
static WPARAM TypedCharacter(WPARAM key) {
    if (key >= 'A' && key <= 'Z') {
        return key - 'A' + 'a';
    }
    if ((key >= '0' && key <= '9') || key == VK_BACK || key == VK_TAB || key == VK_RETURN ||
        key == VK_ESCAPE || key == VK_SPACE) {
        return key;
    }
    return 0;
}

BOOL TranslateMessage(const MSG* message) {
    if (Call("TranslateMessage", message->hwnd, message->message, message->wParam,
             message->lParam)) {
        return FALSE;
    }
    switch (message->message) {
    case WM_KEYDOWN:
        break;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
    // Posted: it comes out before any input still waiting.
    WPARAM character = TypedCharacter(message->wParam);
    if (character) {
        fake.queue.push_back(MessageRecord(message->hwnd, WM_CHAR, character, message->lParam));
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (Call("DispatchMessageA", message->hwnd, message->message, message->wParam,
             message->lParam)) {
        return 0;
    }
    if (message->hwnd != kWindow) {
        return 0;
    }
    return Send(message->message, message->wParam, message->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Call("DefWindowProcA", window, message, wParam, lParam)) {
        return 0;
    }
    // The low four bits of a system command are the system's own.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        Send(WM_CLOSE, 0, 0);
        return 0;
    }
    if (message == WM_SYSKEYDOWN && wParam == (WPARAM)VK_F4) {
        Send(WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    return fake.defaultResult;
}

void PostQuitMessage(int exitCode) {
    Call("PostQuitMessage", exitCode);
    fake.quitPosted = true;
    fake.quitCode = exitCode;
}

// Behind the posted messages; with no window, a message of the thread.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Call("PostMessageA", window, message, wParam, lParam) ||
        (window && (window != kWindow || !fake.windowExists))) {
        return FALSE;
    }
    fake.queue.push_back(MessageRecord(window, message, wParam, lParam));
    return TRUE;
}

// ---- message boxes ----

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    if (Call("MessageBoxA", owner, text, caption, type)) {
        return 0;
    }
    fake.messageBoxes.push_back(
        FakeMessageBox{owner, text ? text : "", caption ? caption : "", type});
    if (fake.boxHook) {
        fake.boxHook(); // the user dismisses it
    }
    return IDOK;
}

// ---- high-resolution counter ----

BOOL QueryPerformanceFrequency(LARGE_INTEGER* ticksPerSecond) {
    if (Call("QueryPerformanceFrequency")) {
        ticksPerSecond->QuadPart = 0;
        return FALSE;
    }
    ticksPerSecond->QuadPart = fake.frequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (Call("QueryPerformanceCounter")) {
        count->QuadPart = 0;
        return FALSE;
    }
    count->QuadPart = fake.counter;
    return TRUE;
}

// ---- key-state poll ----

std::int16_t GetAsyncKeyState(int virtualKey) {
    if (Call("GetAsyncKeyState", virtualKey)) {
        return 0;
    }
    return fake.keysDown.count(virtualKey) ? (std::int16_t)0x8000 : 0;
}

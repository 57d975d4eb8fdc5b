// platform_fake.cpp -- the scriptable port behind fake.h: a log of every
// call, failures on demand, a message queue, key states, a counter the test
// sets and captured message boxes. No window and no OpenGL context exist.
//
// Models of Win32: posted messages and input (key) messages wait in two
// queues, and a peek takes a matching posted message first, then the quit
// request (whatever the filter), then a matching input message; a key-down
// repeat joins a queued repeat of the same key (its count in lParam bits
// 0-15 grows); TranslateMessage posts WM_CHAR and answers non-zero for every
// key message; showing answers whether the window was visible; the system
// command is compared without its low four bits. Not modelled: keyboard
// layouts, timers, painting, more than one window.

#include <algorithm>
#include <deque>
#include <set>
#include <sstream>
#include <type_traits>

#include "tests/fake/fake.h"
#include "platform/keys.h"
#include "platform/message_record.h"

// ---- handles: distinct dummy objects with names for the log ----

static char moduleObject, windowObject, deviceObject, contextObject;
static char appIconObject, logoIconObject, arrowObject;

static HINSTANCE const kModule = reinterpret_cast<HINSTANCE>(&moduleObject);
static HWND const kWindow = reinterpret_cast<HWND>(&windowObject);
static HDC const kDevice = reinterpret_cast<HDC>(&deviceObject);
static HGLRC const kContext = reinterpret_cast<HGLRC>(&contextObject);
static HICON const kAppIcon = reinterpret_cast<HICON>(&appIconObject);
static HICON const kLogoIcon = reinterpret_cast<HICON>(&logoIconObject);
static HCURSOR const kArrow = reinterpret_cast<HCURSOR>(&arrowObject);

// The frame AdjustWindowRectEx adds around an overlapped window's client area.
static const long kFrameSide = 8;
static const long kFrameTop = 31;

// ---- the fake's state; FakeReset puts it back ----

static std::vector<std::string> calls;
static std::set<std::string> failing;
static std::deque<MSG> queue; // posted messages
static std::deque<MSG> input; // key messages from the keyboard
static bool quitPosted;
static int quitCode;
static bool windowVisible;
static bool focusOurs;
static std::function<void()> boxHook;
static std::set<int> keysDown;
static std::int64_t counter;
static std::int64_t frequency = 1000;
static std::function<void(int)> peekHook;
static int peekCount;
static int drawableScale = 1;
static LRESULT defaultResult;
static std::vector<FakeMessageBox> messageBoxes;
static std::string title;

static std::string registeredClass; // empty while no class is registered
static WNDPROC windowProc;
static bool windowExists;
static WORD clientWidth, clientHeight; // in pixels, as WM_SIZE reports them
static bool deviceTaken;
static bool pixelFormatSet;
static bool contextExists;
static bool recording = true;

void FakeReset() {
    recording = true;
    calls.clear();
    failing.clear();
    queue.clear();
    input.clear();
    quitPosted = false;
    quitCode = 0;
    windowVisible = false;
    focusOurs = false;
    boxHook = nullptr;
    keysDown.clear();
    counter = 0;
    frequency = 1000;
    peekHook = nullptr;
    peekCount = 0;
    drawableScale = 1;
    defaultResult = 0;
    messageBoxes.clear();
    title.clear();
    registeredClass.clear();
    windowProc = nullptr;
    windowExists = false;
    clientWidth = 0;
    clientHeight = 0;
    deviceTaken = false;
    pixelFormatSet = false;
    contextExists = false;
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
    if (!recording) {
        return failing.count(operation) != 0;
    }
    std::ostringstream out;
    out << operation;
    PutAll(out, args...);
    calls.push_back(out.str());
    return failing.count(operation) != 0;
}

const std::vector<std::string>& FakeCalls() {
    return calls;
}
void FakeSetRecording(bool on) {
    recording = on;
}
void FakeRecord(const std::string& entry) {
    calls.push_back(entry);
}
void FakeFail(const std::string& operation) {
    failing.insert(operation);
}

// ---- scripting ----

void FakePost(UINT message, WPARAM wParam, LPARAM lParam) {
    queue.push_back(MessageRecord(kWindow, message, wParam, lParam));
}
static const LPARAM kRepeatBit = (LPARAM)1 << 30;

void FakeInput(UINT message, WPARAM wParam, LPARAM lParam) {
    // A repeat joins a repeat of the same key still waiting: one message
    // whose count (bits 0-15) is the sum.
    if (message == WM_KEYDOWN && (lParam & kRepeatBit) && !input.empty()) {
        MSG& last = input.back();
        if (last.message == WM_KEYDOWN && last.wParam == wParam && (last.lParam & kRepeatBit)) {
            LPARAM count = (last.lParam & 0xFFFF) + (lParam & 0xFFFF);
            last.lParam = (last.lParam & ~(LPARAM)0xFFFF) | (count > 0xFFFF ? 0xFFFF : count);
            return;
        }
    }
    input.push_back(MessageRecord(kWindow, message, wParam, lParam));
}
void FakeSetFocus(bool ours) {
    focusOurs = ours;
}
void FakeOnMessageBox(std::function<void()> hook) {
    boxHook = std::move(hook);
}
void FakeSetKey(int virtualKey, bool down) {
    if (down) {
        keysDown.insert(virtualKey);
    } else {
        keysDown.erase(virtualKey);
    }
}
void FakeSetCounter(std::int64_t count) {
    counter = count;
}
void FakeSetFrequency(std::int64_t ticksPerSecond) {
    frequency = ticksPerSecond;
}
void FakeOnPeek(std::function<void(int pass)> hook) {
    peekHook = std::move(hook);
}
void FakeSetDrawableScale(int scale) {
    drawableScale = scale;
}
void FakeSetDefaultResult(LRESULT result) {
    defaultResult = result;
}
const std::vector<FakeMessageBox>& FakeMessageBoxes() {
    return messageBoxes;
}
std::string FakeTitle() {
    return title;
}

// Hands a message straight to the window's procedure, as the system does
// from inside its own calls; nothing when there is no window.
static LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!windowExists || !windowProc) {
        return 0;
    }
    return windowProc(kWindow, message, wParam, lParam);
}

// ---- window class and window ----

HINSTANCE GetModuleHandleA(const char* moduleName) {
    if (Call("GetModuleHandleA", moduleName) || moduleName) {
        return nullptr;
    }
    return kModule;
}

HICON LoadIconA(HINSTANCE module, LPCSTR iconName) {
    if (Call("LoadIconA", module, iconName) || module) {
        return nullptr;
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
    if (!c->lpszClassName || !registeredClass.empty()) {
        return 0;
    }
    registeredClass = c->lpszClassName;
    windowProc = c->lpfnWndProc;
    return 1;
}

BOOL UnregisterClassA(const char* className, HINSTANCE instance) {
    if (Call("UnregisterClassA", className, instance)) {
        return FALSE;
    }
    // Like the real thing, a class that was never registered cannot go.
    if (registeredClass.empty() || !className || registeredClass != className) {
        return FALSE;
    }
    registeredClass.clear();
    windowProc = nullptr;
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

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    if (Call("CreateWindowExA", exStyle, className, text, style, x, y, width, height, parent, menu,
             instance, param)) {
        return nullptr;
    }
    if (registeredClass.empty() || !className || registeredClass != className || windowExists) {
        return nullptr;
    }
    windowExists = true;
    title = text ? text : "";
    int innerWidth = width;
    int innerHeight = height;
    if (style & WS_OVERLAPPEDWINDOW) {
        innerWidth -= 2 * kFrameSide;
        innerHeight -= kFrameTop + kFrameSide;
    }
    clientWidth = (WORD)(innerWidth * drawableScale);
    clientHeight = (WORD)(innerHeight * drawableScale);
    Send(WM_SIZE, 0, MAKELPARAM(clientWidth, clientHeight));
    return kWindow;
}

BOOL ShowWindow(HWND window, int showCommand) {
    if (Call("ShowWindow", window, showCommand) || window != kWindow || !windowExists) {
        return FALSE;
    }
    BOOL wasVisible = windowVisible ? TRUE : FALSE;
    // Like the SDL port: showing sends WM_ACTIVATE and queues the client size.
    if (showCommand == SW_SHOW && !windowVisible) {
        windowVisible = true;
        focusOurs = true;
        Send(WM_ACTIVATE, WA_ACTIVE, 0);
        queue.push_back(MessageRecord(kWindow, WM_SIZE, 0, MAKELPARAM(clientWidth, clientHeight)));
    } else if (showCommand == SW_HIDE) {
        windowVisible = false;
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND window) {
    if (Call("SetForegroundWindow", window) || window != kWindow || !windowExists) {
        return FALSE;
    }
    return TRUE;
}

// Returns the window that had the keyboard before, or null.
HWND SetFocus(HWND window) {
    if (Call("SetFocus", window) || window != kWindow || !windowExists) {
        return nullptr;
    }
    HWND previous = focusOurs ? kWindow : nullptr;
    focusOurs = true;
    return previous;
}

HWND GetFocus() {
    Call("GetFocus");
    return focusOurs ? kWindow : nullptr;
}

BOOL DestroyWindow(HWND window) {
    if (Call("DestroyWindow", window) || window != kWindow || !windowExists) {
        return FALSE;
    }
    // The active window is deactivated as it goes, then told it is destroyed.
    if (windowVisible) {
        Send(WM_ACTIVATE, WA_INACTIVE, 0);
    }
    Send(WM_DESTROY, 0, 0);
    auto ours = [](const MSG& m) { return m.hwnd == kWindow; };
    queue.erase(std::remove_if(queue.begin(), queue.end(), ours), queue.end());
    input.erase(std::remove_if(input.begin(), input.end(), ours), input.end());
    windowExists = false;
    windowVisible = false;
    focusOurs = false;
    return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text) {
    if (Call("SetWindowTextA", window, text) || window != kWindow || !windowExists) {
        return FALSE;
    }
    title = text ? text : "";
    return TRUE;
}

// ---- device context, pixel format, rendering context ----

HDC GetDC(HWND window) {
    if (Call("GetDC", window) || window != kWindow || !windowExists) {
        return nullptr;
    }
    deviceTaken = true;
    return kDevice;
}

int ReleaseDC(HWND window, HDC device) {
    if (Call("ReleaseDC", window, device) || window != kWindow || device != kDevice ||
        !deviceTaken) {
        return 0;
    }
    deviceTaken = false;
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
    pixelFormatSet = true;
    return TRUE;
}

BOOL SwapBuffers(HDC device) {
    if (Call("SwapBuffers", device) || device != kDevice || !deviceTaken) {
        return FALSE;
    }
    return TRUE;
}

HGLRC wglCreateContext(HDC device) {
    if (Call("wglCreateContext", device) || device != kDevice || !pixelFormatSet || contextExists) {
        return nullptr;
    }
    contextExists = true;
    return kContext;
}

BOOL wglMakeCurrent(HDC device, HGLRC context) {
    if (Call("wglMakeCurrent", device, context)) {
        return FALSE;
    }
    if (!device && !context) {
        return TRUE;
    }
    return device == kDevice && context == kContext && contextExists ? TRUE : FALSE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (Call("wglDeleteContext", context) || context != kContext || !contextExists) {
        return FALSE;
    }
    contextExists = false;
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
    ++peekCount;
    if (peekHook) {
        peekHook(peekCount);
    }
    if (Call("PeekMessageA", window, filterMin, filterMax, removeFlag)) {
        return FALSE;
    }
    bool remove = (removeFlag & PM_REMOVE) != 0;
    auto posted = FirstMatch(queue, window, filterMin, filterMax);
    if (posted != queue.end()) {
        *message = *posted;
        if (remove) {
            queue.erase(posted);
        }
        return TRUE;
    }
    if (quitPosted) {
        *message = MessageRecord(nullptr, WM_QUIT, (WPARAM)quitCode, 0);
        if (remove) {
            quitPosted = false;
        }
        return TRUE;
    }
    auto key = FirstMatch(input, window, filterMin, filterMax);
    if (key != input.end()) {
        *message = *key;
        if (remove) {
            input.erase(key);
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
        queue.push_back(MessageRecord(message->hwnd, WM_CHAR, character, message->lParam));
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
    return defaultResult;
}

void PostQuitMessage(int exitCode) {
    Call("PostQuitMessage", exitCode);
    quitPosted = true;
    quitCode = exitCode;
}

// ---- message boxes ----

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    if (Call("MessageBoxA", owner, text, caption, type)) {
        return 0;
    }
    messageBoxes.push_back(FakeMessageBox{owner, text ? text : "", caption ? caption : "", type});
    if (boxHook) {
        boxHook(); // the user dismisses it
    }
    return IDOK;
}

// ---- high-resolution counter ----

BOOL QueryPerformanceFrequency(LARGE_INTEGER* ticksPerSecond) {
    if (Call("QueryPerformanceFrequency")) {
        ticksPerSecond->QuadPart = 0;
        return FALSE;
    }
    ticksPerSecond->QuadPart = frequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (Call("QueryPerformanceCounter")) {
        count->QuadPart = 0;
        return FALSE;
    }
    count->QuadPart = counter;
    return TRUE;
}

// ---- key-state poll ----

std::int16_t GetAsyncKeyState(int virtualKey) {
    if (Call("GetAsyncKeyState", virtualKey)) {
        return 0;
    }
    return keysDown.count(virtualKey) ? (std::int16_t)0x8000 : 0;
}

// cases.cpp -- the Win32 behaviours the shell and the camera rely on, one
// case each, written against the platform headers alone so that the same
// table runs on every implementation: Windows itself (under Wine), the SDL
// port (X11 and Wayland), the web port, the fake port. Each case says what
// Win32 does and where that is written: the documentation's words (quoted,
// with the page's title), else what Wine 8 does, else what X11 window
// managers do. A port that cannot do it is listed in known_differences.cpp,
// nowhere else.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"
#include "tests/conformance/conformance.h"

namespace {

const char kClassName[] = "Conformance Window Class";
const char kTitle[] = "conformance";
const int kClientWidth = 640;
const int kClientHeight = 360;
const DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

// Key message lParam bits.
const LPARAM kRepeatCount = 0xFFFF;
const LPARAM kScanCode = (LPARAM)0xFF << 16;
const LPARAM kExtended = (LPARAM)1 << 24;
const LPARAM kAltHeld = (LPARAM)1 << 29;
const LPARAM kWasDown = (LPARAM)1 << 30;
const LPARAM kReleased = (LPARAM)1 << 31;

// ---- what the window procedure received ----

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool sent; // inside a platform call, not from our DispatchMessageA
};
std::vector<Received> received;
int dispatching;

// The messages the shell and the camera look at; the system sends many more.
bool InContract(UINT message) {
    switch (message) {
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_CLOSE:
    case WM_DESTROY:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCOMMAND:
        return true;
    }
    return false;
}

// Records, keeps the window on WM_CLOSE, passes the rest on.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (InContract(message)) {
        received.push_back(Received{message, wParam, lParam, dispatching == 0});
    }
    if (message == WM_CLOSE) {
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string Name(UINT message) {
    switch (message) {
    case WM_SIZE:
        return "WM_SIZE";
    case WM_ACTIVATE:
        return "WM_ACTIVATE";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_QUIT:
        return "WM_QUIT";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    case WM_SYSCOMMAND:
        return "WM_SYSCOMMAND";
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", message);
    return text;
}

std::string Describe(UINT message, WPARAM wParam, LPARAM lParam) {
    char text[80];
    std::snprintf(text, sizeof text, "%s %#llx %#llx", Name(message).c_str(),
                  (unsigned long long)wParam, (unsigned long long)(ULONG_PTR)lParam);
    return text;
}

std::string Describe(const std::vector<Received>& list) {
    std::string text = "[";
    for (const Received& r : list) {
        text += (text.size() > 1 ? ", " : "") + Describe(r.message, r.wParam, r.lParam) +
                (r.sent ? " sent" : " dispatched");
    }
    return text + "]";
}

// ---- the window and the queue ----

HWND current;         // the case's window, until it is destroyed
HDC currentDevice;    // its device context
HGLRC currentContext; // and rendering context, once shown

// Destroys the case's window, its rendering context first.
BOOL Close(HWND window) {
    if (currentContext) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(currentContext);
    }
    if (currentDevice) {
        ReleaseDC(window, currentDevice);
    }
    current = nullptr;
    currentDevice = nullptr;
    currentContext = nullptr;
    return DestroyWindow(window);
}

HWND OpenWindow(bool show = true) {
    RECT rect = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&rect, kStyle, FALSE, kExStyle);
    HWND window = CreateWindowExA(kExStyle, kClassName, kTitle, kStyle, 0, 0,
                                  (int)(rect.right - rect.left), (int)(rect.bottom - rect.top),
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) {
        return nullptr;
    }
    current = window;
    // The SDL port makes its native window with the pixel format.
    HDC device = GetDC(window);
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 32;
    request.cDepthBits = 16;
    int format = ChoosePixelFormat(device, &request);
    SetPixelFormat(device, format, &request);
    currentDevice = device;
    if (show) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
        // A Wayland window is mapped, and so can have the keyboard, only
        // once it has shown a frame.
        currentContext = wglCreateContext(device);
        wglMakeCurrent(device, currentContext);
        SwapBuffers(device);
    }
    return window;
}

// One message taken (PM_REMOVE) with the given filters, or none.
bool Take(MSG* message, HWND window = nullptr, UINT filterMin = 0, UINT filterMax = 0) {
    return PeekMessageA(message, window, filterMin, filterMax, PM_REMOVE) != 0;
}

// Translates and dispatches like the shell's loop.
void Handle(const MSG& message) {
    TranslateMessage(&message);
    ++dispatching;
    DispatchMessageA(&message);
    --dispatching;
}

// The performance counter's reading now.
LARGE_INTEGER CounterNow() {
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    return now;
}

// Whether less than the given time has passed since start by the counter.
// The waits below count their steps as well: a step takes much longer than
// its 20 ms in a hidden page, which the browser gives a turn about once a
// second, and a counter may stand still (the fake's).
bool Within(const LARGE_INTEGER& start, int milliseconds) {
    LARGE_INTEGER frequency = {};
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) {
        return true;
    }
    const double passed =
        double(CounterNow().QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
    return passed <= milliseconds;
}

// Takes and handles every message for about the given time; returns them.
std::vector<MSG> Drain(int milliseconds = 100) {
    std::vector<MSG> taken;
    const LARGE_INTEGER start = CounterNow();
    for (int waited = 0; waited <= milliseconds && Within(start, milliseconds); waited += 20) {
        MSG message;
        while (Take(&message)) {
            taken.push_back(message);
            if (message.message != WM_QUIT) {
                Handle(message);
            }
        }
        Ask("wait 20");
    }
    return taken;
}

// Takes messages, handling each, until one satisfies the test (not handled,
// returned in *found) or about the given time has passed without one.
template <typename Test>
bool TakeUntil(Test test, MSG* found, std::vector<MSG>* before = nullptr, int milliseconds = 3000) {
    const LARGE_INTEGER start = CounterNow();
    for (int waited = 0; waited <= milliseconds && Within(start, milliseconds); waited += 20) {
        MSG message;
        while (Take(&message)) {
            if (test(message)) {
                *found = message;
                return true;
            }
            if (before) {
                before->push_back(message);
            }
            if (message.message != WM_QUIT) {
                Handle(message);
            }
        }
        Ask("wait 20");
    }
    return false;
}

bool IsKey(const MSG& m, UINT message, WPARAM key) {
    return m.message == message && m.wParam == key;
}

bool IsKeyMessage(UINT message) {
    return message >= WM_KEYDOWN && message <= WM_SYSKEYUP;
}

// ---- the cases ----

void SizeBeforeShown() {
    received.clear();
    HWND window = OpenWindow(false);
    Expect(window != nullptr, "CreateWindowExA made a window");
    for (const Received& r : received) {
        Expect(r.message != WM_ACTIVATE,
               "no WM_ACTIVATE while the window is hidden: " + Describe(received));
    }
    ShowWindow(window, SW_SHOW);
    currentContext = wglCreateContext(currentDevice);
    wglMakeCurrent(currentDevice, currentContext);
    SwapBuffers(currentDevice);
    bool size = false;
    for (const Received& r : received) {
        if (r.message == WM_SIZE && r.sent) {
            size = true;
            Expect(LOWORD(r.lParam) == kClientWidth && HIWORD(r.lParam) == kClientHeight,
                   "WM_SIZE gives the client size: " + Describe(received));
        }
    }
    Expect(size, "WM_SIZE sent by the time ShowWindow returns: " + Describe(received));
    Close(window);
}

void ShowActivates() {
    HWND window = OpenWindow(false);
    received.clear();
    BOOL wasVisible = ShowWindow(window, SW_SHOW);
    std::vector<Received> during = received;
    currentContext = wglCreateContext(currentDevice);
    wglMakeCurrent(currentDevice, currentContext);
    SwapBuffers(currentDevice);
    Expect(wasVisible == 0, "ShowWindow answers 0 for a window that was hidden");
    bool activated = false;
    for (const Received& r : during) {
        if (r.message == WM_ACTIVATE && LOWORD(r.wParam) != WA_INACTIVE) {
            activated = true;
            Expect(r.sent, "WM_ACTIVATE sent inside ShowWindow");
            Expect(HIWORD(r.wParam) == 0, "not minimised: " + Describe(during));
        }
    }
    Expect(activated, "WM_ACTIVATE (active) sent during ShowWindow: " + Describe(during));
    Expect(ShowWindow(window, SW_SHOW) != 0, "ShowWindow answers non-zero once visible");
    Close(window);
}

void DestroySendsDestroy() {
    HWND window = OpenWindow();
    Drain();
    received.clear();
    Expect(Close(window) != 0, "DestroyWindow succeeds");
    std::vector<Received> during = received;
    Expect(!during.empty() && during.back().message == WM_DESTROY && during.back().sent,
           "WM_DESTROY is the last message, sent inside DestroyWindow: " + Describe(during));
    bool deactivated = false;
    for (const Received& r : during) {
        deactivated = deactivated || (r.message == WM_ACTIVATE && LOWORD(r.wParam) == WA_INACTIVE);
    }
    Expect(deactivated, "the active window is deactivated first: " + Describe(during));
    received.clear();
    std::vector<MSG> after = Drain();
    for (const MSG& m : after) {
        Expect(m.hwnd != window,
               "nothing of the window comes after: " + Describe(m.message, m.wParam, m.lParam));
    }
    Expect(received.empty(), "the procedure hears nothing more: " + Describe(received));
}

void QuitPassesEveryFilter() {
    HWND window = OpenWindow();
    Drain();
    PostQuitMessage(7);
    MSG message = {};
    struct {
        HWND window;
        UINT filterMin, filterMax;
    } const filters[] = {{window, WM_KEYDOWN, WM_KEYDOWN},
                         {nullptr, WM_SIZE, WM_SIZE},
                         {window, 0, 0},
                         {nullptr, WM_CHAR, WM_SYSCOMMAND}};
    for (const auto& f : filters) {
        Expect(PeekMessageA(&message, f.window, f.filterMin, f.filterMax, PM_NOREMOVE) &&
                   message.message == WM_QUIT && message.wParam == 7 && !message.hwnd,
               "WM_QUIT (code 7, no window) passes the filter " + Name(f.filterMin) + ".." +
                   Name(f.filterMax) + (f.window ? " of our window" : ""));
    }
    Expect(Take(&message, window, WM_KEYDOWN, WM_KEYDOWN) && message.message == WM_QUIT,
           "PM_REMOVE takes WM_QUIT through a range filter");
    Expect(!Take(&message), "WM_QUIT comes out once");
    Close(window);
}

void QuitAfterPostedBeforeInput() {
    HWND window = OpenWindow();
    Drain();
    if (!Ask("type a b")) {
        return Skip("the driver cannot type");
    }
    MSG message;
    if (!TakeUntil([](const MSG& m) { return IsKey(m, WM_KEYDOWN, 'A'); }, &message)) {
        Expect(false, "the typed a arrives as WM_KEYDOWN 'A'");
        Close(window);
        return;
    }
    TranslateMessage(&message); // posts WM_CHAR 'a'
    PostQuitMessage(0);
    std::vector<std::string> order;
    while (Take(&message) && order.size() < 8) {
        order.push_back(Describe(message.message, message.wParam, 0));
        if (message.message == WM_QUIT) {
            break;
        }
    }
    std::string got;
    for (const std::string& o : order) {
        got += o + "; ";
    }
    Expect(order.size() == 2 && order[0] == Describe(WM_CHAR, 'a', 0) &&
               order[1] == Describe(WM_QUIT, 0, 0),
           "WM_CHAR (posted first), then WM_QUIT, before the keys still queued: " + got);
    Drain(200);
    Close(window);
}

void CloseAheadOfInput() {
    HWND window = OpenWindow();
    Drain();
    const int presses = 100;
    // The pause lets the window system deliver every key before the close.
    if (!Ask("burst " + std::to_string(presses)) || !Ask("wait 300") || !Ask("close")) {
        return Skip("the driver cannot type or close");
    }
    received.clear();
    std::vector<MSG> before;
    MSG message;
    bool closed = TakeUntil(
        [](const MSG& m) {
            return m.message == WM_CLOSE ||
                   (m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE);
        },
        &message, &before);
    Expect(closed, "the close request arrives");
    int keysBefore = 0;
    for (const MSG& m : before) {
        keysBefore += IsKeyMessage(m.message) || m.message == WM_CHAR;
    }
    Expect(keysBefore == 0, "no key message is taken before the close request: " +
                                std::to_string(keysBefore) + " were");
    if (closed) {
        Handle(message);
    }
    bool heard = false;
    for (const Received& r : received) {
        heard = heard || r.message == WM_CLOSE;
    }
    Expect(heard, "handling it brings WM_CLOSE to the procedure");
    // Counted by repeat count: SDL on X11 takes presses that follow their
    // release at once for auto-repeat, which then come combined.
    long downs = 0;
    for (const MSG& m : Drain(1500)) {
        downs += IsKey(m, WM_KEYDOWN, 'X') ? (long)(m.lParam & kRepeatCount) : 0;
    }
    Expect(downs == presses, "every key press is still taken afterwards: " + std::to_string(downs) +
                                 " of " + std::to_string(presses));
    Close(window);
}

void TranslateOtherMessages() {
    HWND window = OpenWindow();
    Drain();
    for (UINT message : {(UINT)WM_CHAR, (UINT)WM_SIZE, (UINT)WM_NULL}) {
        MSG m = {};
        m.hwnd = window;
        m.message = message;
        m.wParam = message == WM_CHAR ? 'a' : 0;
        m.lParam = 1;
        Expect(TranslateMessage(&m) == 0, "TranslateMessage(" + Name(message) + ") answers zero");
    }
    Drain();
    Close(window);
}

void TranslateKeyMessages() {
    HWND window = OpenWindow();
    Drain();
    const LPARAM rightDown = 1 | (0x4D << 16) | kExtended;
    const LPARAM aUp = 1 | (0x1E << 16) | kWasDown | kReleased;
    const LPARAM altXDown = 1 | (0x2D << 16) | kAltHeld; // Alt+X
    struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool nonZero;
    } const cases[] = {
        {WM_KEYDOWN, VK_RIGHT, rightDown, true},
        {WM_KEYUP, 'A', aUp, true},
        {WM_SYSKEYDOWN, 'X', altXDown, true},
        {WM_SYSKEYUP, 'X', altXDown | kWasDown | kReleased, true},
    };
    for (const auto& c : cases) {
        MSG message = {};
        message.hwnd = window;
        message.message = c.message;
        message.wParam = c.wParam;
        message.lParam = c.lParam;
        BOOL result = TranslateMessage(&message);
        Expect((result != 0) == c.nonZero, "TranslateMessage(" + Name(c.message) + ") answers " +
                                               (c.nonZero ? "non-zero" : "zero"));
    }
    Drain();
    Close(window);
}

void CharFollowsItsKey() {
    HWND window = OpenWindow();
    Drain();
    if (!Ask("type a b")) {
        return Skip("the driver cannot type");
    }
    MSG message;
    std::string got;
    for (WPARAM key : {(WPARAM)'A', (WPARAM)'B'}) {
        if (!TakeUntil([key](const MSG& m) { return IsKey(m, WM_KEYDOWN, key); }, &message)) {
            Expect(false, "the typed key arrives as WM_KEYDOWN");
            break;
        }
        Expect(TranslateMessage(&message) != 0, "TranslateMessage answers non-zero");
        MSG next = {};
        Expect(Take(&next) && next.message == WM_CHAR && next.wParam == key - 'A' + 'a',
               "the next message is its WM_CHAR, got " +
                   Describe(next.message, next.wParam, next.lParam));
        if (next.message == WM_CHAR) {
            Handle(next);
        }
    }
    Drain();
    Close(window);
}

void TextSurvivesFilteredPeek() {
    HWND window = OpenWindow();
    Drain();
    if (!Ask("type a b c")) {
        return Skip("the driver cannot type");
    }
    Ask("wait 200");
    // Polls past the keys with a range that excludes them.
    MSG message;
    for (int i = 0; i < 10; ++i) {
        while (Take(&message, window, WM_SIZE, WM_ACTIVATE)) {
            Handle(message);
        }
        Ask("wait 20");
    }
    std::string typed;
    for (const MSG& m : Drain(500)) {
        if (m.message == WM_CHAR) {
            typed += (char)m.wParam;
        }
    }
    Expect(typed == "abc", "the characters typed come through: \"" + typed + "\"");
    Close(window);
}

void KeyRepeatCoalesces() {
    HWND window = OpenWindow();
    Drain();
    if (!Ask("hold Right 2000")) {
        return Skip("the driver cannot hold a key");
    }
    Ask("wait 2300"); // the system repeats the key; nothing is read meanwhile
    std::vector<MSG> keys;
    MSG up;
    bool released =
        TakeUntil([](const MSG& m) { return IsKey(m, WM_KEYUP, VK_RIGHT); }, &up, &keys);
    Expect(released, "WM_KEYUP arrives");
    std::vector<MSG> downs;
    for (const MSG& m : keys) {
        if (IsKey(m, WM_KEYDOWN, VK_RIGHT)) {
            downs.push_back(m);
        }
    }
    if (downs.empty()) {
        Expect(false, "WM_KEYDOWN arrives");
        Close(window);
        return;
    }
    Expect((downs[0].lParam & kWasDown) == 0 && (downs[0].lParam & kRepeatCount) == 1,
           "the first press: count 1, bit 30 clear");
    long total = 0;
    for (size_t i = 0; i < downs.size(); ++i) {
        Expect((downs[i].lParam & kScanCode) == (LPARAM)0x4D << 16,
               "every WM_KEYDOWN has the Right arrow's scan code 0x4D in bits 16-23: " +
                   Describe(downs[i].message, downs[i].wParam, downs[i].lParam));
        Expect((downs[i].lParam & kAltHeld) == 0, "bit 29 (Alt held) is clear");
        if (i > 0) {
            Expect((downs[i].lParam & kWasDown) != 0, "a repeat has bit 30 set");
            total += (long)(downs[i].lParam & kRepeatCount);
        }
    }
    Expect(total >= 5, "the key repeated while held: " + std::to_string(total) + " repeats");
    Expect(downs.size() <= 2, "the repeats come combined: " + std::to_string(downs.size() - 1) +
                                  " repeat messages for " + std::to_string(total) + " repeats");
    if (released) {
        Expect((up.lParam & kWasDown) && (up.lParam & kReleased) && (up.lParam & kRepeatCount) == 1,
               "WM_KEYUP: count 1, bits 30 and 31 set");
        Expect((up.lParam & kScanCode) == (LPARAM)0x4D << 16 && (up.lParam & kAltHeld) == 0,
               "WM_KEYUP: scan code 0x4D, bit 29 clear: " +
                   Describe(up.message, up.wParam, up.lParam));
    }
    Drain();
    Close(window);
}

void SyscommandLowBits() {
    HWND window = OpenWindow();
    Drain();
    received.clear();
    DefWindowProcA(window, WM_SYSCOMMAND, SC_CLOSE | 3, 0);
    bool closed = false;
    for (const Received& r : received) {
        closed = closed || r.message == WM_CLOSE;
    }
    Expect(closed, "SC_CLOSE | 3 sends WM_CLOSE: " + Describe(received));
    Drain();
    Close(window);
}

// Whether GetAsyncKeyState says the key is down, after the queue has been
// read for a moment (a port may update key state only as it reads events).
bool Down(int key) {
    Drain(60);
    return GetAsyncKeyState(key) < 0;
}

// Where VK 'Z' and VK 'A' are on a layout, named by the US key in that place.
struct Layout {
    const char* layout;
    const char* z;
    const char* a;
};

void CheckLayouts(std::initializer_list<Layout> layouts) {
    HWND window = OpenWindow();
    Drain();
    for (const Layout& l : layouts) {
        if (!Ask(std::string("layout ") + l.layout)) {
            return Skip("the driver cannot change the keyboard layout");
        }
        Drain();
        struct {
            const char* key;
            int code;
        } const keys[] = {{l.z, 'Z'}, {l.a, 'A'}, {"Right", VK_RIGHT}, {"Up", VK_UP}};
        for (const auto& k : keys) {
            std::string where = std::string(l.layout) + " " + k.key;
            Ask(std::string("press ") + k.key);
            std::vector<MSG> taken = Drain(100);
            Expect(GetAsyncKeyState(k.code) < 0, where + ": GetAsyncKeyState says down");
            for (int other : {(int)'Z', (int)'A', VK_RIGHT, VK_UP}) {
                if (other != k.code) {
                    Expect(GetAsyncKeyState(other) >= 0,
                           where + ": no other camera key down (" + std::to_string(other) + ")");
                }
            }
            bool message = false;
            for (const MSG& m : taken) {
                message = message || IsKey(m, WM_KEYDOWN, (WPARAM)k.code);
            }
            Expect(message, where + ": WM_KEYDOWN names it");
            Ask(std::string("release ") + k.key);
            Expect(!Down(k.code), where + ": up again once released");
        }
    }
    Ask("layout us");
    Close(window);
}

void AsyncKeyStateLayouts() {
    CheckLayouts({{"us", "@Z", "@A"}, {"fr", "@W", "@Q"}, {"de", "@Y", "@A"}});
}

void AsyncKeyStateNonLatinLayout() {
    CheckLayouts({{"ru", "@Z", "@A"}});
}

// Reads the queue until GetFocus answers the window (or null), for at most
// about the given time: the window system tells of the move a little later.
bool FocusBecomes(HWND window, int milliseconds = 3000) {
    const LARGE_INTEGER start = CounterNow();
    for (int waited = 0; waited <= milliseconds && Within(start, milliseconds); waited += 100) {
        Drain(80);
        if (GetFocus() == window) {
            return true;
        }
    }
    return false;
}

void FocusElsewhere() {
    HWND window = OpenWindow();
    Drain();
    Expect(GetFocus() == window, "GetFocus answers our window once it has the keyboard");
    if (!Ask("focus elsewhere")) {
        return Skip("the driver cannot move the focus");
    }
    Expect(FocusBecomes(nullptr), "GetFocus answers null while another program has it");
    Ask("focus back");
    Expect(FocusBecomes(window), "GetFocus answers our window again");
    Close(window);
}

void AsyncKeyStateIsGlobal() {
    HWND window = OpenWindow();
    Drain();
    if (!Ask("focus elsewhere")) {
        return Skip("the driver cannot move the focus");
    }
    Drain(300);
    Ask("press Right");
    Expect(Down(VK_RIGHT), "a key held in another program's window is down");
    Ask("release Right");
    Ask("focus back");
    Drain(300);
    Close(window);
}

void MessageBoxWaits() {
    if (!Ask("dismiss box")) {
        return Skip("the driver cannot dismiss a box here");
    }
    int result = MessageBoxA(nullptr, "Dismiss me", kTitle, MB_OK | MB_ICONINFORMATION);
    Expect(Ask("box dismissed"), "MessageBoxA returned only after the box was dismissed");
    Expect(result == IDOK, "MessageBoxA answers IDOK: " + std::to_string(result));
}

// Whether the procedure was given a WM_ACTIVATE that passes the test.
template <typename Test> bool HeardActivate(Test test) {
    for (const Received& r : received) {
        if (r.message == WM_ACTIVATE && test(r.wParam)) {
            return true;
        }
    }
    return false;
}

bool Minimised(WPARAM wParam) {
    return HIWORD(wParam) != 0;
}

bool ActiveNotMinimised(WPARAM wParam) {
    return LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0;
}

void MinimiseCommandSetsFlag() {
    HWND window = OpenWindow();
    Drain();
    received.clear();
    DefWindowProcA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Drain(1000);
    Expect(HeardActivate(Minimised),
           "a WM_ACTIVATE with the minimised flag (high word) set: " + Describe(received));
    received.clear();
    DefWindowProcA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    Drain(1000);
    Expect(HeardActivate(ActiveNotMinimised),
           "restored: WM_ACTIVATE, active, flag clear: " + Describe(received));
    Close(window);
}

void WindowManagerMinimiseSetsFlag() {
    HWND window = OpenWindow();
    Drain();
    received.clear();
    if (!Ask("minimise")) {
        return Skip("the driver cannot minimise the window");
    }
    Drain(1000);
    Expect(HeardActivate(Minimised),
           "a WM_ACTIVATE with the minimised flag (high word) set: " + Describe(received));
    Ask("focus back");
    Drain(500);
    Close(window);
}

void KeyScanCodes() {
    HWND window = OpenWindow();
    Drain();
    if (!Ask("type a Right")) {
        return Skip("the driver cannot type");
    }
    struct {
        UINT message;
        WPARAM key;
        LPARAM scan; // bits 16-24: the scan code and the extended-key bit
    } const expected[] = {{WM_KEYDOWN, 'A', 0x1E << 16},
                          {WM_KEYUP, 'A', 0x1E << 16},
                          {WM_KEYDOWN, VK_RIGHT, (0x4D << 16) | kExtended},
                          {WM_KEYUP, VK_RIGHT, (0x4D << 16) | kExtended}};
    for (const auto& e : expected) {
        MSG m;
        if (!TakeUntil([&e](const MSG& t) { return IsKey(t, e.message, e.key); }, &m)) {
            Expect(false, Name(e.message) + " " + std::to_string(e.key) + " arrives");
            break;
        }
        Expect((m.lParam & (kScanCode | kExtended)) == e.scan && (m.lParam & kAltHeld) == 0,
               "scan code and extended-key bit as the keyboard gives them, bit 29 clear: " +
                   Describe(m.message, m.wParam, m.lParam));
        Handle(m);
    }
    Drain();
    Close(window);
}

void SyskeyWithAlt() {
    HWND window = OpenWindow();
    Drain();
    if (!Ask("alt x")) {
        return Skip("the driver cannot type with Alt held");
    }
    MSG m = {};
    bool down = TakeUntil(
        [](const MSG& t) { return IsKey(t, WM_SYSKEYDOWN, 'X') || IsKey(t, WM_KEYDOWN, 'X'); }, &m);
    Expect(down && m.message == WM_SYSKEYDOWN,
           "X pressed with Alt held is WM_SYSKEYDOWN: " + Describe(m.message, m.wParam, m.lParam));
    if (down) {
        Expect((m.lParam & kAltHeld) != 0, "bit 29 (Alt held) is set");
        Expect(TranslateMessage(&m) != 0, "TranslateMessage(WM_SYSKEYDOWN) answers non-zero");
    }
    Drain();
    Close(window);
}

void KeysHeldAcrossFocus() {
    HWND window = OpenWindow();
    Drain();
    MSG m;
    if (!Ask("press Right")) {
        return Skip("the driver cannot hold a key");
    }
    if (!TakeUntil([](const MSG& t) { return IsKey(t, WM_KEYDOWN, VK_RIGHT); }, &m)) {
        Expect(false, "WM_KEYDOWN arrives");
        Ask("release Right");
        Close(window);
        return;
    }
    if (!Ask("focus elsewhere")) {
        Ask("release Right");
        return Skip("the driver cannot move the focus");
    }
    // Messages taken while the focus moves are counted too.
    std::vector<MSG> taken;
    auto collect = [&taken](int milliseconds) {
        for (const MSG& t : Drain(milliseconds)) {
            taken.push_back(t);
        }
    };
    LARGE_INTEGER start = CounterNow();
    for (int waited = 0; waited < 3000 && Within(start, 3000) && GetFocus() != nullptr;
         waited += 100) {
        collect(80);
    }
    collect(200);
    Ask("release Right");
    collect(300);
    Ask("focus back");
    start = CounterNow();
    for (int waited = 0; waited < 3000 && Within(start, 3000) && GetFocus() != window;
         waited += 100) {
        collect(80);
    }
    collect(300);
    int ups = 0;
    for (const MSG& t : taken) {
        ups += IsKey(t, WM_KEYUP, VK_RIGHT);
    }
    Expect(ups == 0, "no WM_KEYUP for a key let go while another window had the keyboard: " +
                         std::to_string(ups));
    Expect(GetAsyncKeyState(VK_RIGHT) >= 0, "GetAsyncKeyState says up once the focus is back");
    Close(window);
}

void WindowFilterLeavesThreadMessages() {
    HWND window = OpenWindow();
    Drain();
    const UINT kMessage = WM_CHAR; // as TranslateMessage posts it
    Expect(PostMessageA(nullptr, kMessage, 0, 0x12345) != 0, "PostMessageA(null) succeeds");
    Expect(PostMessageA(window, kMessage, 0, 0x23456) != 0, "PostMessageA(window) succeeds");
    MSG m;
    std::vector<MSG> forWindow;
    while (Take(&m, window) && forWindow.size() < 16) {
        forWindow.push_back(m);
    }
    bool own = false;
    for (const MSG& t : forWindow) {
        Expect(t.hwnd == window, "a window filter takes only the window's messages: " +
                                     Describe(t.message, t.wParam, t.lParam));
        own = own || (t.message == kMessage && t.lParam == 0x23456);
    }
    Expect(own, "the window filter takes the window's own message");
    bool thread = false;
    while (Take(&m)) {
        thread = thread || (!m.hwnd && m.message == kMessage && m.lParam == 0x12345);
    }
    Expect(thread, "the thread message is still queued for PeekMessageA with no window");
    Close(window);
}

void FullscreenPlacement() {
    HWND window = OpenWindow();
    Drain();
    LONG style = GetWindowLongA(window, GWL_STYLE);
    Expect((style & kStyle) == (LONG)kStyle, "GetWindowLongA(GWL_STYLE) has the created style");
    RECT framed = {};
    Expect(GetWindowRect(window, &framed) != 0, "GetWindowRect succeeds");
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    Expect(monitor != nullptr, "MonitorFromWindow finds the window's monitor");
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoA(monitor, &info)) {
        Expect(false, "GetMonitorInfoA succeeds");
        Close(window);
        return;
    }
    const RECT& whole = info.rcMonitor;
    int width = (int)(whole.right - whole.left);
    int height = (int)(whole.bottom - whole.top);
    Expect(width > 0 && height > 0 && info.rcWork.left >= whole.left &&
               info.rcWork.right <= whole.right && info.rcWork.bottom <= whole.bottom,
           "the monitor has an area and its work area lies within it");
    LONG bare = style & ~(LONG)(WS_CAPTION | WS_THICKFRAME);
    Expect(SetWindowLongA(window, GWL_STYLE, bare) == style,
           "SetWindowLongA answers the style before");
    Expect(GetWindowLongA(window, GWL_STYLE) == bare, "GetWindowLongA answers the new style");
    received.clear();
    Expect(SetWindowPos(window, HWND_TOP, (int)whole.left, (int)whole.top, width, height,
                        SWP_NOOWNERZORDER | SWP_FRAMECHANGED) != 0,
           "SetWindowPos succeeds");
    std::vector<Received> during = received;
    bool sent = false;
    for (const Received& r : during) {
        sent = sent || (r.message == WM_SIZE && r.sent);
    }
    Expect(sent, "SetWindowPos sends WM_SIZE before it returns: " + Describe(during));
    Drain(1500);
    LPARAM last = 0;
    for (const Received& r : received) {
        last = r.message == WM_SIZE ? r.lParam : last;
    }
    Expect(LOWORD(last) == width && HIWORD(last) == height,
           "the last WM_SIZE gives the monitor's size: " + Describe(received));
    RECT now = {};
    GetWindowRect(window, &now);
    Expect(now.left == whole.left && now.top == whole.top && now.right == whole.right &&
               now.bottom == whole.bottom,
           "the window covers the monitor");
    SetWindowLongA(window, GWL_STYLE, style);
    received.clear();
    SetWindowPos(window, HWND_TOP, (int)framed.left, (int)framed.top,
                 (int)(framed.right - framed.left), (int)(framed.bottom - framed.top),
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    Drain(1500);
    last = 0;
    for (const Received& r : received) {
        last = r.message == WM_SIZE ? r.lParam : last;
    }
    Expect(LOWORD(last) == kClientWidth && HIWORD(last) == kClientHeight,
           "framed again, the last WM_SIZE gives the client size: " + Describe(received));
    Close(window);
}

void DescribeCurrentFormat() {
    HWND window = OpenWindow();
    Drain();
    int format = GetPixelFormat(currentDevice);
    Expect(format > 0, "GetPixelFormat answers the format set");
    PIXELFORMATDESCRIPTOR d = {};
    Expect(DescribePixelFormat(currentDevice, format, sizeof d, &d) >= format,
           "DescribePixelFormat answers the highest index, at least the format's");
    const DWORD asked = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    Expect((d.dwFlags & asked) == asked && d.iPixelType == PFD_TYPE_RGBA,
           "the format draws to a window, with OpenGL, double-buffered, RGBA");
    ContextBits bits;
    if (!CurrentContextBits(&bits)) {
        Close(window);
        return Skip("this implementation makes no OpenGL context");
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "described r%d g%d b%d a%d depth %d; the context has r%d g%d b%d a%d depth %d",
                  d.cRedBits, d.cGreenBits, d.cBlueBits, d.cAlphaBits, d.cDepthBits, bits.red,
                  bits.green, bits.blue, bits.alpha, bits.depth);
    Expect(d.cRedBits == bits.red && d.cGreenBits == bits.green && d.cBlueBits == bits.blue &&
               d.cAlphaBits == bits.alpha && d.cDepthBits == bits.depth,
           text);
    Expect(bits.depth >= 16, "the context has the 16 depth bits asked for, or more");
    Close(window);
}

void SetWindowTextShows() {
    HWND window = OpenWindow();
    Drain();
    const char renamed[] = "conformance renamed";
    Expect(SetWindowTextA(window, renamed) != 0, "SetWindowTextA succeeds");
    Drain(300); // a port may hand the title over as it reads events
    if (!Ask(std::string("title ") + renamed)) {
        Expect(false, "the window system shows the new title");
    }
    SetWindowTextA(window, kTitle);
    Drain(300);
    Close(window);
}

void CounterRises() {
    LARGE_INTEGER frequency = {};
    Expect(QueryPerformanceFrequency(&frequency) != 0 && frequency.QuadPart > 0,
           "QueryPerformanceFrequency succeeds with a frequency above 0");
    LARGE_INTEGER first = {};
    LARGE_INTEGER second = {};
    Expect(QueryPerformanceCounter(&first) != 0, "QueryPerformanceCounter succeeds");
    Ask("wait 100");
    QueryPerformanceCounter(&second);
    if (frequency.QuadPart > 0) {
        double seconds = (double)(second.QuadPart - first.QuadPart) / (double)frequency.QuadPart;
        Expect(seconds >= 0.09, "the counter counts the 100 ms waited at the frequency given: " +
                                    std::to_string(seconds) + " s");
    }
}

} // namespace

const Case kCases[] = {
    {"size_before_shown",
     "Wine 8 (the documentation is silent on when): the window procedure has been sent WM_SIZE "
     "with the client size by the time the first ShowWindow returns (Wine sends it from that "
     "ShowWindow, our ports from CreateWindowExA); a window made without WS_VISIBLE gets no "
     "WM_ACTIVATE",
     SizeBeforeShown},
    {"show_activates",
     "ShowWindow function: \"If the window was previously hidden, the return value is zero\", "
     "non-zero once visible; WM_ACTIVATE message: \"Sent to both the window being activated and "
     "the window being deactivated\" (Wine 8: inside ShowWindow, active, not minimised)",
     ShowActivates},
    {"destroy_sends_destroy",
     "DestroyWindow function: it \"sends WM_DESTROY and WM_NCDESTROY messages to the window to "
     "deactivate it and remove the keyboard focus from it\" (Wine 8: WM_ACTIVATE WA_INACTIVE "
     "first, both before it returns); nothing of the window comes afterwards",
     DestroySendsDestroy},
    {"quit_passes_every_filter",
     "PeekMessageA function: it \"always retrieves WM_QUIT messages, no matter which values you "
     "specify for wMsgFilterMin and wMsgFilterMax\"; that a window filter passes it too is Wine "
     "8's behaviour (the documentation speaks of the range only); WM_QUIT message: it \"is not "
     "associated with a window\", wParam the exit code; PM_NOREMOVE leaves it, PM_REMOVE takes "
     "it once",
     QuitPassesEveryFilter},
    {"quit_after_posted_before_input",
     "About Messages and Message Queues: WM_QUIT is retrieved \"only when the queue contains no "
     "other messages\"; Wine 8 (as Windows makes WM_QUIT once no posted message is left) looks "
     "at the quit flag when no posted message is left, before the input queue: WM_QUIT after the "
     "posted messages, before queued input",
     QuitAfterPostedBeforeInput},
    {"close_ahead_of_input",
     "X11 window managers (not Win32): the close button is the window manager's, whose request "
     "Wine 8 posts as WM_SYSCOMMAND SC_CLOSE, so it is retrieved ahead of key input queued "
     "before it and the keys stay queued; on Windows the close button is mouse input "
     "(WM_NCLBUTTONDOWN), in time order with the keys",
     CloseAheadOfInput},
    {"translate_key_messages",
     "TranslateMessage function: \"If the message is WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, or "
     "WM_SYSKEYUP, the return value is nonzero, regardless of the translation\"",
     TranslateKeyMessages},
    {"translate_other_messages",
     "TranslateMessage function: \"If the message is not translated (that is, a character "
     "message is not posted to the thread's message queue), the return value is zero\" "
     "(WM_CHAR, WM_SIZE, WM_NULL)",
     TranslateOtherMessages},
    {"char_follows_its_key",
     "TranslateMessage function: \"The character messages are posted to the calling thread's "
     "message queue\"; Wine 8 takes posted messages before input, so the WM_CHAR is the next "
     "message retrieved, ahead of the key's WM_KEYUP and later keys",
     CharFollowsItsKey},
    {"text_survives_filtered_peek",
     "PeekMessageA function: wMsgFilterMin and wMsgFilterMax bound the messages \"to be "
     "examined\"; the keys outside the range stay queued (Wine 8) and, translated later, still "
     "give their characters",
     TextSurvivesFilteredPeek},
    {"key_repeat_coalesces",
     "About Keyboard Input: when the keyboard repeats faster than the program reads, the repeats "
     "are combined into one message whose repeat count (bits 0-15) grows; WM_KEYDOWN message: "
     "bits 16-23 \"The scan code\", bit 29 \"always 0 for a WM_KEYDOWN message\", bit 30 \"1 "
     "if the key is down before the message is sent\"; WM_KEYUP message: count, bits 30 and 31 "
     "\"always 1 for a WM_KEYUP message\"",
     KeyRepeatCoalesces},
    {"key_scan_codes",
     "WM_KEYDOWN and WM_KEYUP messages: bits 16-23 \"The scan code\", bit 24 \"1 if it is an "
     "extended key\"; About Keyboard Input: the arrow keys to the left of the keypad are "
     "extended keys (A: scan code 0x1E; Right: 0x4D, extended)",
     KeyScanCodes},
    {"syskeydown_with_alt",
     "WM_SYSKEYDOWN message: \"Posted to the window with the keyboard focus when the user ... "
     "holds down the ALT key and then presses another key\"; bit 29 \"is 1 if the ALT key is "
     "down while the key is pressed\"",
     SyskeyWithAlt},
    {"syscommand_low_bits",
     "WM_SYSCOMMAND message: \"the four low-order bits of the wParam parameter are used "
     "internally by the system\": DefWindowProcA reads wParam & 0xFFF0, so SC_CLOSE with low "
     "bits set still sends WM_CLOSE",
     SyscommandLowBits},
    {"minimise_command_sets_flag",
     "WM_ACTIVATE message: the high word of wParam \"specifies the minimized state of the window "
     "being activated or deactivated. A nonzero value indicates the window is minimized\"; "
     "DefWindowProcA(SC_MINIMIZE) minimises (Wine 8: sends that flag), SC_RESTORE restores "
     "(active, flag clear)",
     MinimiseCommandSetsFlag},
    {"window_manager_minimise_sets_flag",
     "WM_ACTIVATE message: \"A nonzero value indicates the window is minimized\", however the "
     "window was minimised: here by the window manager (X11: iconified by the user)",
     WindowManagerMinimiseSetsFlag},
    {"keys_held_across_focus",
     "WM_KEYUP message: \"Posted to the window with the keyboard focus when a nonsystem key is "
     "released\": a key let go while another program's window has the keyboard gives our window "
     "no WM_KEYUP; GetAsyncKeyState function: the state \"at the time the function is called\", "
     "up once the focus is back",
     KeysHeldAcrossFocus},
    {"window_filter_leaves_thread_messages",
     "PeekMessageA function: with hWnd NULL it retrieves \"any messages on the current thread's "
     "message queue whose hwnd value is NULL\", with a window only that window's: PM_REMOVE with "
     "a window filter leaves a thread message queued; PostMessageA function: with hWnd NULL "
     "\"the function behaves like a call to PostThreadMessage\"",
     WindowFilterLeavesThreadMessages},
    {"fullscreen_placement",
     "SetWindowLongA function: \"the return value is the previous value\"; SetWindowPos "
     "function: SWP_FRAMECHANGED \"Applies new frame styles set using the SetWindowLong "
     "function\"; WM_WINDOWPOSCHANGED message: DefWindowProc \"sends the WM_SIZE and WM_MOVE "
     "messages\" (before SetWindowPos returns); MonitorFromWindow and GetMonitorInfoA "
     "functions: the monitor's rectangle, the work area within it; a frameless window over the "
     "monitor covers it",
     FullscreenPlacement},
    {"describe_current_format",
     "DescribePixelFormat function: it \"obtains information about the pixel format\" and "
     "answers \"the maximum pixel format index\"; GetPixelFormat function: the format set; the "
     "description gives the buffers the current context has, as OpenGL reports them",
     DescribeCurrentFormat},
    {"set_window_text",
     "SetWindowTextA function: \"Changes the text of the specified window's title bar\", "
     "non-zero on success; the window system shows the new title",
     SetWindowTextShows},
    {"counter_rises",
     "QueryPerformanceFrequency function: on Windows XP or later it \"will always succeed and "
     "will thus never return zero\"; QueryPerformanceCounter function: \"the current value of "
     "the performance counter\", rising at that frequency",
     CounterRises},
    {"async_key_state_layouts",
     "Wine 8 (the documentation lists the codes, not where the keys are): letter virtual keys "
     "follow the layout: 'Z' and 'A' are the keys labelled Z and A where the layout has Latin "
     "letters (US, AZERTY, QWERTZ); the arrows are the arrows; GetAsyncKeyState and WM_KEYDOWN "
     "agree",
     AsyncKeyStateLayouts},
    {"async_key_state_non_latin_layout",
     "Windows's own layouts (the documentation is silent, Wine 8 differs): on a layout without "
     "Latin letters (Russian) 'Z' and 'A' are the keys in the US places of Z and A, in "
     "GetAsyncKeyState and WM_KEYDOWN alike",
     AsyncKeyStateNonLatinLayout},
    {"focus_elsewhere",
     "GetFocus function: the window with the keyboard focus \"if the window is attached to the "
     "calling thread's message queue\", else NULL: null while another program's window has it",
     FocusElsewhere},
    {"async_key_state_is_global",
     "GetAsyncKeyState function: \"Determines whether a key is up or down at the time the "
     "function is called\": a key held while another program's window has the keyboard is down",
     AsyncKeyStateIsGlobal},
    {"message_box_waits",
     "MessageBox function: the box is modal and the answer IDOK means \"The OK button was "
     "selected\": it returns only once the user has dismissed the box",
     MessageBoxWaits},
};
const int kCaseCount = sizeof kCases / sizeof kCases[0];

// Destroys what a case left open (one that stopped early).
void EndCase() {
    if (current) {
        Close(current);
    }
    received.clear();
}

// The class every case's window belongs to; registered by the runner.
bool RegisterConformanceClass() {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExA(&windowClass) != 0;
}

void UnregisterConformanceClass() {
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

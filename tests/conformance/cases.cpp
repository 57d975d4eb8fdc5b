// cases.cpp -- the Win32 behaviours the shell and the camera rely on, one
// case each, written against the platform headers alone so that the same
// table runs on every implementation: Windows itself (under Wine), the SDL
// port, the fake port. Each case names what Win32 does; a port that cannot
// do it is listed in known_differences.cpp, nowhere else.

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

// Takes and handles every message for about the given time; returns them.
std::vector<MSG> Drain(int milliseconds = 100) {
    std::vector<MSG> taken;
    for (int waited = 0; waited <= milliseconds; waited += 20) {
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
    for (int waited = 0; waited <= milliseconds; waited += 20) {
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
        Expect(m.hwnd != window, "nothing of the window comes after: " +
                                     Describe(m.message, m.wParam, m.lParam));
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
    } const filters[] = {{window, WM_KEYDOWN, WM_KEYDOWN}, {nullptr, WM_SIZE, WM_SIZE},
                         {window, 0, 0}, {nullptr, WM_CHAR, WM_SYSCOMMAND}};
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
    Expect(downs == presses, "every key press is still taken afterwards: " +
                                 std::to_string(downs) + " of " + std::to_string(presses));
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
    const LPARAM rightDown = 1 | (0x4D << 16) | (1 << 24);
    const LPARAM aUp = 1 | (0x1E << 16) | kWasDown | kReleased;
    struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool nonZero;
    } const cases[] = {
        {WM_KEYDOWN, VK_RIGHT, rightDown, true},
        {WM_KEYUP, 'A', aUp, true},
        {WM_SYSKEYUP, VK_RIGHT, rightDown | kWasDown | kReleased, true},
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
    bool released = TakeUntil([](const MSG& m) { return IsKey(m, WM_KEYUP, VK_RIGHT); }, &up, &keys);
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
    for (size_t i = 1; i < downs.size(); ++i) {
        Expect((downs[i].lParam & kWasDown) != 0, "a repeat has bit 30 set");
        total += (long)(downs[i].lParam & kRepeatCount);
    }
    Expect(total >= 5, "the key repeated while held: " + std::to_string(total) + " repeats");
    Expect(downs.size() <= 2, "the repeats come combined: " + std::to_string(downs.size() - 1) +
                                  " repeat messages for " + std::to_string(total) + " repeats");
    if (released) {
        Expect((up.lParam & kWasDown) && (up.lParam & kReleased) &&
                   (up.lParam & kRepeatCount) == 1,
               "WM_KEYUP: count 1, bits 30 and 31 set");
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

void FocusElsewhere() {
    HWND window = OpenWindow();
    Drain();
    Expect(GetFocus() == window, "GetFocus answers our window once it has the keyboard");
    if (!Ask("focus elsewhere")) {
        return Skip("the driver cannot move the focus");
    }
    Drain(300);
    Expect(GetFocus() == nullptr, "GetFocus answers null while another program has it");
    Ask("focus back");
    Drain(300);
    Expect(GetFocus() == window, "GetFocus answers our window again");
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

} // namespace

const Case kCases[] = {
    {"size_before_shown",
     "The window procedure has been sent WM_SIZE with the client size by the time the first "
     "ShowWindow returns (documentation silent; Wine sends it from that ShowWindow, our ports "
     "from CreateWindowExA); a window made without WS_VISIBLE gets no WM_ACTIVATE",
     SizeBeforeShown},
    {"show_activates",
     "ShowWindow(SW_SHOW) of a hidden window sends WM_ACTIVATE (active, not minimised) before it "
     "returns and answers 0, the window having been hidden; once visible it answers non-zero",
     ShowActivates},
    {"destroy_sends_destroy",
     "DestroyWindow deactivates the active window (WM_ACTIVATE, WA_INACTIVE), then sends "
     "WM_DESTROY, both before it returns; nothing of the window comes afterwards",
     DestroySendsDestroy},
    {"quit_passes_every_filter",
     "PeekMessageA always retrieves WM_QUIT, whatever the window filter and message range; it "
     "has no window, its wParam is the exit code, PM_NOREMOVE leaves it, PM_REMOVE takes it once",
     QuitPassesEveryFilter},
    {"quit_after_posted_before_input",
     "WM_QUIT comes after the posted messages already queued and before queued input messages "
     "(documentation silent; Wine looks at the quit flag when no posted message is left, before "
     "the hardware queue)",
     QuitAfterPostedBeforeInput},
    {"close_ahead_of_input",
     "A close request from the window system is a posted message (Wine posts WM_SYSCOMMAND "
     "SC_CLOSE), so it is retrieved ahead of key input queued before it; the keys stay queued",
     CloseAheadOfInput},
    {"translate_key_messages",
     "TranslateMessage answers non-zero for WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP "
     "whether or not a character results",
     TranslateKeyMessages},
    {"translate_other_messages",
     "TranslateMessage answers zero for any other message (WM_CHAR, WM_SIZE, WM_NULL): no "
     "character message is posted",
     TranslateOtherMessages},
    {"char_follows_its_key",
     "The WM_CHAR that TranslateMessage posts is the next message retrieved, ahead of the key's "
     "WM_KEYUP and later keys (posted messages come before input)",
     CharFollowsItsKey},
    {"text_survives_filtered_peek",
     "A PeekMessageA whose range excludes the keys leaves them queued; translated later, they "
     "still give their characters",
     TextSurvivesFilteredPeek},
    {"key_repeat_coalesces",
     "When auto-repeat outruns the program, the system combines the repeats into one WM_KEYDOWN "
     "and increments its repeat count (lParam bits 0-15); repeats have bit 30 set, the first "
     "press not; WM_KEYUP has bits 30 and 31 set and count 1",
     KeyRepeatCoalesces},
    {"syscommand_low_bits",
     "DefWindowProcA reads WM_SYSCOMMAND as wParam & 0xFFF0 (the low four bits are the "
     "system's): SC_CLOSE with low bits set still sends WM_CLOSE",
     SyscommandLowBits},
    {"async_key_state_layouts",
     "Letter virtual keys follow the layout: 'Z' and 'A' are the keys labelled Z and A where the "
     "layout has Latin letters (US, AZERTY, QWERTZ); the arrows are the arrows; "
     "GetAsyncKeyState and WM_KEYDOWN agree",
     AsyncKeyStateLayouts},
    {"async_key_state_non_latin_layout",
     "On a layout without Latin letters (Russian) 'Z' and 'A' are the keys in the US places of "
     "Z and A, in GetAsyncKeyState and WM_KEYDOWN alike",
     AsyncKeyStateNonLatinLayout},
    {"focus_elsewhere",
     "GetFocus answers the window of this thread that has the keyboard, null while another "
     "program's window has it",
     FocusElsewhere},
    {"async_key_state_is_global",
     "GetAsyncKeyState reports a key held while another program's window has the keyboard: "
     "the state is the system's, not the window's",
     AsyncKeyStateIsGlobal},
    {"message_box_waits",
     "MessageBoxA is modal: it returns only once the user has dismissed the box, with IDOK for "
     "its OK button",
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

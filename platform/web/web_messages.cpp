// web_messages.cpp -- the web port's message queue: the page's key, focus,
// visibility and resize events turned into messages, translation, dispatch
// and the default handling of the messages the window procedure passes on.
//
// The page's events run between two passes of the program's loop, while it
// waits for the next animation frame (SwapBuffers) or, on a pass that drew
// nothing, inside PeekMessageA, which then hands the page one turn of its
// event loop: so a hidden page, which has no animation frames, still gets
// its events. Each event queues its message at once: key messages as
// input, the rest as posted messages. PeekMessageA takes the first posted
// message that matches, then the quit request, then the first input. Held keys
// repeat into the key-down message still waiting, with a higher repeat
// count, instead of queueing more. A size message replaces a queued one.
// Models of Win32: WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* with Alt), lParam with
// repeat count and the previous-state and transition bits, WM_CHAR right
// after its key message, WM_ACTIVATE, WM_SIZE, WM_QUIT after every other
// queued message, Alt+F4 and the close command ending in WM_CLOSE.
// Not modelled: scan codes and the extended-key bit in lParam, message
// times and cursor positions, dead keys and input methods in WM_CHAR, mouse
// messages; the page has no close button the program can see.

#include <emscripten.h>

#include <cstring>

#include "platform/keys.h"
#include "platform/web/web_port.h"

// Key message lParam bits, laid out as Win32 does.
static const LPARAM kKeyRepeatMask = 0xFFFF;
static const LPARAM kKeyAltHeld = (LPARAM)1 << 29;
static const LPARAM kKeyWasDown = (LPARAM)1 << 30;
static const LPARAM kKeyReleased = (LPARAM)1 << 31;

// Beside each queued message: whether it is input (a key message) rather
// than posted, and the character a key-down types (0 for none).
struct Extra {
    bool input;
    unsigned int typed;
};
static Extra extras[kWebQueueSize];
// The last key-down taken and the character it types, for TranslateMessage.
static MSG lastTaken;
static unsigned int lastTakenTyped;

static MSG& At(int position) {
    return web.queue[(web.first + position) % kWebQueueSize];
}
static Extra& ExtraAt(int position) {
    return extras[(web.first + position) % kWebQueueSize];
}

// Queues at the back; when the queue is full the message is dropped.
static void Queue(const MSG& message, Extra extra) {
    if (web.queued == kWebQueueSize) {
        return;
    }
    At(web.queued) = message;
    ExtraAt(web.queued) = extra;
    ++web.queued;
}

void WebPost(const MSG& message) {
    if (message.message == WM_SIZE) {
        for (int i = 0; i < web.queued; ++i) {
            if (At(i).message == WM_SIZE && At(i).hwnd == message.hwnd) {
                At(i) = message;
                return;
            }
        }
    }
    Queue(message, Extra{false, 0});
}

static void RemoveAt(int position) {
    if (position == 0) {
        web.first = (web.first + 1) % kWebQueueSize;
    } else {
        for (int i = position + 1; i < web.queued; ++i) {
            At(i - 1) = At(i);
            ExtraAt(i - 1) = ExtraAt(i);
        }
    }
    --web.queued;
}

void WebForgetMessages(HWND window) {
    int kept = 0;
    for (int i = 0; i < web.queued; ++i) {
        if (At(i).hwnd != window) {
            At(kept) = At(i);
            ExtraAt(kept) = ExtraAt(i);
            ++kept;
        }
    }
    web.queued = kept;
}

// ---- keys ----

// The virtual-key code of a page key event (keys.h), 0 for keys the port
// does not name. Letters and digits by the character the key types on the
// user's layout (so 'Z' is the key labelled Z on AZERTY and QWERTZ), and
// where it types none of them, by its place on a US keyboard.
static int VirtualKeyOf(const EmscriptenKeyboardEvent& event) {
    static const struct {
        const char* key;
        int virtualKey;
    } kNamed[] = {
        {"Backspace", VK_BACK}, {"Tab", VK_TAB},          {"Enter", VK_RETURN},
        {"Escape", VK_ESCAPE},  {" ", VK_SPACE},          {"ArrowLeft", VK_LEFT},
        {"ArrowUp", VK_UP},     {"ArrowRight", VK_RIGHT}, {"ArrowDown", VK_DOWN},
    };
    for (const auto& named : kNamed) {
        if (std::strcmp(event.key, named.key) == 0) {
            return named.virtualKey;
        }
    }
    const char* key = event.key;
    if (key[0] && !key[1]) {
        char c = key[0];
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + 'A';
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return c;
        }
    }
    const char* code = event.code;
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4]) {
        return code[3];
    }
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6]) {
        return code[5];
    }
    if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        int number = key[1] - '0';
        if (key[2] >= '0' && key[2] <= '9' && !key[3]) {
            number = number * 10 + (key[2] - '0');
        } else if (key[2]) {
            return 0;
        }
        return number <= 12 ? VK_F1 + number - 1 : 0;
    }
    return 0;
}

// The character a key press types: the control codes of Backspace, Tab,
// Enter and Escape, else the one character the page reports; 0 for none.
static unsigned int TypedCharacter(const EmscriptenKeyboardEvent& event, int virtualKey) {
    switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        return (unsigned int)virtualKey;
    }
    if (event.ctrlKey || event.altKey || event.metaKey) {
        return 0;
    }
    const unsigned char* at = reinterpret_cast<const unsigned char*>(event.key);
    unsigned int c = *at++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
    for (; more > 0 && (*at & 0xC0) == 0x80; --more) {
        c = (c << 6) | (*at++ & 0x3F);
    }
    return more == 0 && *at == 0 ? c : 0; // one character, not a key name
}

// The last queued input message when it is a repeat of this key still
// waiting, else null.
static MSG* RepeatWaiting(UINT message, int virtualKey) {
    for (int i = web.queued - 1; i >= 0; --i) {
        if (ExtraAt(i).input) {
            MSG& last = At(i);
            bool same = last.message == message && last.wParam == (WPARAM)virtualKey &&
                        (last.lParam & kKeyWasDown) &&
                        (last.lParam & kKeyRepeatMask) < kKeyRepeatMask;
            return same ? &last : nullptr;
        }
    }
    return nullptr;
}

static EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    int virtualKey = VirtualKeyOf(*event);
    bool arrow = virtualKey >= VK_LEFT && virtualKey <= VK_DOWN;
    if (virtualKey == 0 || !web.windowLive) {
        return EM_FALSE;
    }
    bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    bool wasDown = web.keyDown[virtualKey];
    web.keyDown[virtualKey] = down;
    UINT message = down ? (event->altKey ? WM_SYSKEYDOWN : WM_KEYDOWN)
                        : (event->altKey ? WM_SYSKEYUP : WM_KEYUP);
    MSG* waiting = down && wasDown ? RepeatWaiting(message, virtualKey) : nullptr;
    if (waiting) {
        ++waiting->lParam;
        return arrow ? EM_TRUE : EM_FALSE;
    }
    LPARAM flags = 1;
    if (event->altKey) {
        flags |= kKeyAltHeld;
    }
    if (!down || wasDown) {
        flags |= kKeyWasDown;
    }
    if (!down) {
        flags |= kKeyReleased;
    }
    Queue(MessageRecord(&web.window, message, (WPARAM)virtualKey, flags),
          Extra{true, down ? TypedCharacter(*event, virtualKey) : 0});
    // The arrows would scroll the page; every other key keeps the page's
    // own meaning (reload, find, leaving full screen).
    return arrow ? EM_TRUE : EM_FALSE;
}

// ---- focus, visibility, size ----

static bool PageHidden() {
    EmscriptenVisibilityChangeEvent visibility = {};
    return emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
           visibility.hidden;
}

static void PostActivate(WORD state) {
    WebPost(MessageRecord(&web.window, WM_ACTIVATE, MAKEWPARAM(state, PageHidden() ? 1 : 0), 0));
}

// Keys released while the page had no focus never reach it: forget them all.
static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    std::memset(web.keyDown, 0, sizeof web.keyDown);
    web.focused = false;
    if (web.windowLive) {
        PostActivate(WA_INACTIVE);
    }
    return EM_FALSE;
}

static EM_BOOL OnFocus(int, const EmscriptenFocusEvent*, void*) {
    web.focused = true;
    if (web.windowLive) {
        PostActivate(WA_ACTIVE);
    }
    return EM_FALSE;
}

static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (web.windowLive) {
        WORD state = event->hidden ? WA_INACTIVE : WA_ACTIVE;
        WebPost(
            MessageRecord(&web.window, WM_ACTIVATE, MAKEWPARAM(state, event->hidden ? 1 : 0), 0));
    }
    return EM_FALSE;
}

// A new device pixel ratio (the page zoomed, or moved to another screen)
// changes the drawable size.
static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    if (web.windowLive && WebFitDrawingBuffer()) {
        WebPost(MessageRecord(&web.window, WM_SIZE, 0,
                              WebPackSize(web.drawableWidth, web.drawableHeight)));
    }
    return EM_FALSE;
}

EM_JS(int, WebPageHasFocus, (), { return document.hasFocus() ? 1 : 0; });

void WebListen() {
    web.focused = WebPageHasFocus() != 0;
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, OnKey);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, OnBlur);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, OnFocus);
    emscripten_set_resize_callback(page, nullptr, EM_TRUE, OnResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
}

void WebStopListening() {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    std::memset(web.keyDown, 0, sizeof web.keyDown);
}

// ---- the queue ----

// One turn of the page's event loop (web_page.js): a message to ourselves
// through a channel while the page is shown, a timer, which the browser
// slows down, while it is hidden. The title waiting for the page goes out
// on the way.
EM_ASYNC_JS(void, WebYieldToPage, (), { await Module.veltmoorYield(); });

void WebYield() {
    WebYieldToPage();
}

static bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// The first queued message of the kind that matches the filters, or -1.
static int Find(bool input, HWND window, UINT filterMin, UINT filterMax) {
    for (int i = 0; i < web.queued; ++i) {
        const MSG& queued = At(i);
        if (ExtraAt(i).input == input && (!window || queued.hwnd == window) &&
            InRange(queued.message, filterMin, filterMax)) {
            return i;
        }
    }
    return -1;
}

// Posted messages first, then the quit request (which passes every
// filter), then input.
BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag) {
    if (!message) {
        return FALSE;
    }
    // A pass that drew nothing gives the page its turn here.
    if (!web.yieldedSinceLastPeek) {
        WebYield();
    }
    web.yieldedSinceLastPeek = false;
    bool remove = (removeFlag & PM_REMOVE) != 0;
    int found = Find(false, window, filterMin, filterMax);
    if (found < 0 && web.quitPosted) {
        *message = MessageRecord(nullptr, WM_QUIT, (WPARAM)web.quitCode, 0);
        if (remove) {
            web.quitPosted = false;
        }
        return TRUE;
    }
    if (found < 0) {
        found = Find(true, window, filterMin, filterMax);
    }
    if (found < 0) {
        return FALSE;
    }
    *message = At(found);
    if (remove) {
        lastTaken = At(found);
        lastTakenTyped = ExtraAt(found).typed;
        RemoveAt(found);
    }
    return TRUE;
}

// Posts the WM_CHAR of a key-down that types a character, which comes out
// ahead of the input still queued. Non-zero for every key message, zero for
// the rest.
BOOL TranslateMessage(const MSG* message) {
    if (!message) {
        return FALSE;
    }
    switch (message->message) {
    case WM_KEYDOWN:
        break;
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
    bool taken = message->hwnd == lastTaken.hwnd && message->message == lastTaken.message &&
                 message->wParam == lastTaken.wParam && message->lParam == lastTaken.lParam;
    if (taken && lastTakenTyped != 0) {
        WebPost(MessageRecord(message->hwnd, WM_CHAR, (WPARAM)lastTakenTyped, message->lParam));
        lastTakenTyped = 0;
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    HWND__* window = message ? WebWindowOf(message->hwnd) : nullptr;
    if (!window) {
        return 0;
    }
    return WebSend(window, message->message, message->wParam, message->lParam);
}

// Alt+F4 becomes the close command, the close command WM_CLOSE; the page
// cannot minimise, maximise or restore its canvas. Everything else: 0.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM) {
    HWND__* window = WebWindowOf(handle);
    if (!window) {
        return 0;
    }
    if (message == WM_SYSKEYDOWN && wParam == VK_F4) {
        WebSend(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        WebSend(window, WM_CLOSE, 0, 0);
    }
    return 0;
}

void PostQuitMessage(int exitCode) {
    web.quitPosted = true;
    web.quitCode = exitCode;
}

// The window while the page has the keyboard.
HWND GetFocus() {
    return web.windowLive && web.focused ? &web.window : nullptr;
}

// Down while the page has seen the key go down and not up since, with the
// page focused, or while its on-screen control is held.
std::int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= 256 ||
        (!web.keyDown[virtualKey] && !WebTouchKeyHeld(virtualKey))) {
        return 0;
    }
    return (std::int16_t)0x8000;
}

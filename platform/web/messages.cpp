// messages.cpp -- the web port's side of the shared queue
// (platform/queue/): the page's key, focus, visibility and resize events
// turned into messages, the keyboard focus and the key states.
//
// The page's events run between two passes of the program's loop, while it
// waits for the next animation frame (SwapBuffers) or, on a pass that drew
// nothing, inside PeekMessageA, which then hands the page one turn of its
// event loop: so a hidden page, which has no animation frames, still gets
// its events. Each event queues its message at once: key messages as
// input, with the character the key typed, the rest as posted messages.
// Models of Win32: WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* with Alt), lParam with
// repeat count, scan code and extended-key bit, Alt, the previous-state and
// transition bits, WM_ACTIVATE, WM_SIZE; keys held as the page loses the
// focus count as up from then on, with no WM_KEYUP, as Win32 posts the
// release to the window that has the focus when it happens. Not modelled:
// dead keys and input methods in WM_CHAR, mouse messages.

#include <emscripten.h>

#include <cstring>

#include "platform/keys.h"
#include "platform/queue/key_places.h"
#include "platform/web/port.h"

namespace {

// ---- keys ----

// The virtual-key code of a page key event (keys.h), 0 for keys the port
// does not name. Letters and digits by the character the key types on the
// user's layout (so 'Z' is the key labelled Z on AZERTY and QWERTZ), and
// where it types none of them, by its place on a US keyboard.
int VirtualKeyOf(const EmscriptenKeyboardEvent& event) {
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

// The text a key press types: the one character the page reports, or null
// for a key name and with Ctrl, Alt or Meta (the control keys' codes are the
// queue's own).
const char* TypedText(const EmscriptenKeyboardEvent& event) {
    if (event.ctrlKey || event.altKey || event.metaKey) {
        return nullptr;
    }
    const unsigned char* at = reinterpret_cast<const unsigned char*>(event.key);
    unsigned int c = *at++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    for (; more > 0 && (*at & 0xC0) == 0x80; --more) {
        ++at;
    }
    return c != 0 && more == 0 && *at == 0 ? event.key : nullptr; // one character
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    int virtualKey = VirtualKeyOf(*event);
    bool arrow = virtualKey >= VK_LEFT && virtualKey <= VK_DOWN;
    if (virtualKey == 0 || !records.windowLive) {
        return EM_FALSE;
    }
    bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    bool wasDown = port.keyDown[virtualKey];
    port.keyDown[virtualKey] = down;
    UINT message = down ? (event->altKey ? WM_SYSKEYDOWN : WM_KEYDOWN)
                        : (event->altKey ? WM_SYSKEYUP : WM_KEYUP);
    // A repeat (count 1) joins one still waiting.
    int scan = ScanCodeOfPlace(event->code);
    LPARAM flags = KeyParam(scan, event->altKey, !down || wasDown, !down);
    QueueInput(MessageRecord(&records.window, message, (WPARAM)virtualKey, flags),
               down ? TypedText(*event) : nullptr);
    // The arrows would scroll the page; every other key keeps the page's
    // own meaning (reload, find, leaving full screen).
    return arrow ? EM_TRUE : EM_FALSE;
}

// ---- focus, visibility, size ----

bool PageHidden() {
    EmscriptenVisibilityChangeEvent visibility = {};
    return emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
           visibility.hidden;
}

void PostActivate(WORD state) {
    QueuePost(
        MessageRecord(&records.window, WM_ACTIVATE, MAKEWPARAM(state, PageHidden() ? 1 : 0), 0));
}

// Keys released while the page has no focus never reach it: each held key
// counts as up now. Its WM_KEYUP would go to the window with the focus, so
// the program gets none, as under Win32.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    std::memset(port.keyDown, 0, sizeof port.keyDown);
    port.focused = false;
    if (records.windowLive) {
        PostActivate(WA_INACTIVE);
    }
    return EM_FALSE;
}

EM_BOOL OnFocus(int, const EmscriptenFocusEvent*, void*) {
    port.focused = true;
    if (records.windowLive) {
        PostActivate(WA_ACTIVE);
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (records.windowLive) {
        WORD state = event->hidden ? WA_INACTIVE : WA_ACTIVE;
        QueuePost(MessageRecord(&records.window, WM_ACTIVATE,
                                MAKEWPARAM(state, event->hidden ? 1 : 0), 0));
    }
    return EM_FALSE;
}

// A new device pixel ratio (the page zoomed, or moved to another screen)
// changes the drawable size.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    if (records.windowLive && WebFitDrawingBuffer()) {
        QueueSize(&records.window, PackSize(port.drawableWidth, port.drawableHeight));
    }
    return EM_FALSE;
}

} // namespace

EM_JS(int, WebPageHasFocus, (), { return document.hasFocus() ? 1 : 0; });

void WebListen() {
    port.focused = WebPageHasFocus() != 0;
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
    std::memset(port.keyDown, 0, sizeof port.keyDown);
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

// A pass that drew nothing gives the page its turn here.
void PortPumpMessages() {
    if (!port.yieldedSinceLastPeek) {
        WebYield();
    }
    port.yieldedSinceLastPeek = false;
}

// The page cannot minimise, maximise or restore its canvas.
void PortSystemCommand(HWND, WPARAM) {}

// The window while the page has the keyboard.
HWND GetFocus() {
    return records.windowLive && port.focused ? &records.window : nullptr;
}

// Down while the page has seen the key go down and not up since, with the
// page focused, or while its on-screen control is held.
std::int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= 256 ||
        (!port.keyDown[virtualKey] && !WebTouchKeyHeld(virtualKey))) {
        return 0;
    }
    return (std::int16_t)0x8000;
}

// sdl_messages.cpp -- the SDL port's message queue: posted messages, window
// and key events turned into messages, translation, dispatch and the
// default handling of the messages the window procedure passes on.
//
// Models of Win32: messages wait in two fixed rings of our own, as a thread's
// queue does. The posted ring takes what the window system reports of the
// window (size, activation, the close request), what the port posts itself
// and the characters TranslateMessage makes; the input ring takes key
// messages. PeekMessageA takes the first matching posted message, then the
// quit request (whatever the filters), then the first matching input
// message, so a close request or a quit never waits behind queued keys.
// A key repeat joins a repeat of the same key still queued (its count in
// lParam bits 0-15 grows), as Windows combines repeats the program has not
// read. The text SDL makes of a key press travels with its key message, so
// a filtered peek that passes over the key loses none of it.
// Every peek first moves SDL's window events into the posted ring, then its
// key events into the input ring while it has room (the rest wait in SDL's
// own queue), and drops the events that mean nothing to the program. It
// never waits. A size message replaces a queued size message of the same
// window (the newest size wins). Not modelled: GetMessageA or any wait;
// window events as sent messages (they are posted); scan codes and the
// extended-key bit; mouse, paint and timer messages.

#include <cstring>

#include "platform/keys.h"
#include "platform/sdl/sdl_port.h"

namespace {

// The rings, the quit request and the last key are in sdlPort.
auto& posted = sdlPort.posted;
auto& input = sdlPort.input;

// Room kept in the posted ring while window events are moved in: the
// characters of one translated key press and the port's own messages.
const int kPostedHeldBack = 64;
static_assert(kPostedHeldBack > (int)sizeof(SdlQueued::text), "room for one key's text");

// At most this many event pumps per peek, while each adds events.
const int kMostPumps = 64;

// Key message lParam bits, laid out as Win32 does.
const LPARAM kKeyRepeatCount = 0xFFFF;
const LPARAM kKeyAltHeld = (LPARAM)1 << 29;
const LPARAM kKeyWasDown = (LPARAM)1 << 30;
const LPARAM kKeyReleased = (LPARAM)1 << 31;

// Posts a message behind those waiting; a size message takes the place of
// a queued one of the same window instead. False only when the ring is full.
bool Post(const MSG& message) {
    if (message.message == WM_SIZE) {
        for (int i = 0; i < posted.count; ++i) {
            MSG& queued = posted.At(i).message;
            if (queued.message == WM_SIZE && queued.hwnd == message.hwnd) {
                queued = message;
                return true;
            }
        }
    }
    return posted.Push(message) != nullptr;
}

bool IsKeyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

// Queues a key message; a repeat joins a repeat of the same key that is the
// newest input still queued, while its text has room.
void QueueKey(const MSG& message) {
    if (IsKeyDown(message.message) && (message.lParam & kKeyWasDown) && input.count > 0) {
        SdlQueued& newest = input.At(input.count - 1);
        MSG& last = newest.message;
        if (last.message == message.message && last.hwnd == message.hwnd &&
            last.wParam == message.wParam && (last.lParam & kKeyWasDown) &&
            (last.lParam & kKeyRepeatCount) < kKeyRepeatCount &&
            std::strlen(newest.text) + 4 < sizeof newest.text) {
            last.lParam += 1;
            return;
        }
    }
    input.Push(message);
}

// Appends the text SDL made of a key press to the newest queued press, or
// posts it as characters when there is none (text from an input method).
void AttachText(const char* text);

// The range 0..0 means every message.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    return (!window || message.hwnd == window) && InRange(message.message, filterMin, filterMax);
}

// The message for a key press or release: WM_SYS* while Alt is held.
MSG KeyMessage(PlatformWindow* window, const SDL_KeyboardEvent& key) {
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    LPARAM flags = 1; // the repeat count
    if (alt) {
        flags |= kKeyAltHeld;
    }
    if (!down || key.repeat) {
        flags |= kKeyWasDown;
    }
    if (!down) {
        flags |= kKeyReleased;
    }
    UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    return MessageRecord(window, message, (WPARAM)SdlVirtualKey(key.keysym), flags);
}

// Turns a window or quit event into a message for our window; false for
// events that mean nothing to the program.
bool MessageFromEvent(const SDL_Event& event, MSG* message) {
    PlatformWindow* window = nullptr;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        window = SdlWindowById(event.window.windowID);
        if (!window) {
            return false;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            *message = MessageRecord(window, WM_SIZE, 0, SdlSizeParam(window->sdl));
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            *message = MessageRecord(window, WM_ACTIVATE, (WPARAM)MAKELPARAM(WA_INACTIVE, 1), 0);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            *message =
                MessageRecord(window, WM_ACTIVATE, SdlActivateParam(window->sdl, WA_ACTIVE), 0);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            *message =
                MessageRecord(window, WM_ACTIVATE, SdlActivateParam(window->sdl, WA_INACTIVE), 0);
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            *message = MessageRecord(window, WM_CLOSE, 0, 0);
            return true;
        }
        return false;
    case SDL_QUIT: // a lost Wayland connection, else closes the window like its button
        SdlEndIfDisplayLost();
        window = SdlOnlyWindow();
        if (!window) {
            return false;
        }
        *message = MessageRecord(window, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

// Moves the window system's events out of SDL's queue into ours: window
// events first, ahead of any keys, then keys with their text while the
// input ring has room. Drops every other kind of event.
void TakeEvents() {
    // A pump reads what one read of the display connection brings (on
    // Wayland a few kilobytes); pumping on while that adds events brings in
    // everything already sent, as a system's input thread would have.
    int waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int pumps = 0; pumps < kMostPumps; ++pumps) {
        SDL_PumpEvents();
        int now = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (now <= waiting) {
            break;
        }
        waiting = now;
    }
    if (PlatformWindow* closing = SdlWindowToCloseOnSignal()) {
        Post(MessageRecord(closing, WM_CLOSE, 0, 0)); // as the close button
    }
    SDL_Event event;
    while (posted.Free() > kPostedHeldBack &&
           (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1 ||
            SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1)) {
        MSG made;
        if (MessageFromEvent(event, &made)) {
            Post(made);
        }
    }
    while (!input.Full() &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) == 1) {
        if (event.type == SDL_TEXTINPUT) {
            AttachText(event.text.text);
            continue;
        }
        if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
            continue; // text being composed
        }
        PlatformWindow* window =
            event.key.windowID ? SdlWindowById(event.key.windowID) : SdlOnlyWindow();
        if (window) {
            QueueKey(KeyMessage(window, event.key));
        }
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_QUIT - 1);
    SDL_FlushEvents(SDL_QUIT + 1, SDL_WINDOWEVENT - 1);
    SDL_FlushEvents(SDL_WINDOWEVENT + 1, SDL_KEYDOWN - 1);
    SDL_FlushEvents(SDL_TEXTINPUT + 1, SDL_LASTEVENT);
}

// The first message of a ring that passes the filters, or -1.
template <int Size>
int FirstMatch(SdlRing<Size>& ring, HWND window, UINT filterMin, UINT filterMax) {
    for (int i = 0; i < ring.count; ++i) {
        if (Matches(ring.At(i).message, window, filterMin, filterMax)) {
            return i;
        }
    }
    return -1;
}

// Appends the code points of a UTF-8 text as WM_CHAR messages.
void PostCharacters(HWND window, const char* text, LPARAM lParam) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    while (*at) {
        unsigned int c = *at++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        for (; more > 0 && (*at & 0xC0) == 0x80; --more) {
            c = (c << 6) | (*at++ & 0x3F);
        }
        Post(MessageRecord(window, WM_CHAR, (WPARAM)c, lParam));
    }
}

void AttachText(const char* text) {
    if (input.count > 0) {
        SdlQueued& newest = input.At(input.count - 1);
        size_t used = std::strlen(newest.text);
        if (IsKeyDown(newest.message.message) && used + std::strlen(text) < sizeof newest.text) {
            std::strcpy(newest.text + used, text);
            return;
        }
    }
    PlatformWindow* window = SdlOnlyWindow();
    if (window) {
        PostCharacters(window, text, 1);
    }
}

} // namespace

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag) {
    if (!message) {
        return FALSE;
    }
    bool remove = (removeFlag & PM_REMOVE) != 0;
    SdlFlushTitle(SdlOnlyWindow()); // a title set within the last frame
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        TakeEvents();
    }
    int at = FirstMatch(posted, window, filterMin, filterMax);
    if (at >= 0) {
        *message = posted.At(at).message;
        if (remove) {
            posted.RemoveAt(at);
        }
        return TRUE;
    }
    // The quit request belongs to no window and passes every filter.
    if (sdlPort.quitPosted) {
        *message = MessageRecord(nullptr, WM_QUIT, (WPARAM)sdlPort.quitCode, 0);
        if (remove) {
            sdlPort.quitPosted = false;
        }
        return TRUE;
    }
    at = FirstMatch(input, window, filterMin, filterMax);
    if (at >= 0) {
        *message = input.At(at).message;
        if (remove) {
            sdlPort.lastKey = input.At(at);
            input.RemoveAt(at);
        }
        return TRUE;
    }
    return FALSE;
}

// Posts WM_CHAR for a key press that types a character: Backspace, Tab,
// Enter and Escape their control codes, other keys the text they typed on
// the user's layout (kept with the key message since it was read). Answers
// non-zero for every key message, as Win32 does.
BOOL TranslateMessage(const MSG* message) {
    if (!message) {
        return FALSE;
    }
    switch (message->message) {
    case WM_KEYDOWN:
        break;
    case WM_SYSKEYDOWN: // Alt combinations type nothing here
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
    switch (message->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        Post(MessageRecord(message->hwnd, WM_CHAR, message->wParam, message->lParam));
        return TRUE;
    }
    const MSG& last = sdlPort.lastKey.message;
    if (last.message == message->message && last.hwnd == message->hwnd &&
        last.wParam == message->wParam && last.lParam == message->lParam) {
        PostCharacters(message->hwnd, sdlPort.lastKey.text, message->lParam);
        sdlPort.lastKey = SdlQueued{};
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    PlatformWindow* window = message ? SdlWindowOf(message->hwnd) : nullptr;
    if (!window) {
        return 0;
    }
    return SdlSend(window, message->message, message->wParam, message->lParam);
}

// Alt+F4 becomes the close command, the close command WM_CLOSE; minimise,
// maximise and restore act on the window. Everything else: nothing, 0.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM) {
    PlatformWindow* window = SdlWindowOf(handle);
    if (!window) {
        return 0;
    }
    if (message == WM_SYSKEYDOWN && wParam == VK_F4) {
        SdlSend(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (message == WM_SYSCOMMAND) {
        // The low four bits of a system command are the system's own.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SdlSend(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            SDL_MinimizeWindow(window->sdl);
            break;
        case SC_MAXIMIZE:
            SDL_MaximizeWindow(window->sdl);
            break;
        case SC_RESTORE:
            SDL_RestoreWindow(window->sdl);
            break;
        }
    }
    return 0;
}

void PostQuitMessage(int exitCode) {
    sdlPort.quitPosted = true;
    sdlPort.quitCode = exitCode;
}

void SdlPostMessage(const MSG& message) {
    Post(message);
}

void SdlForgetMessages(HWND window) {
    posted.Forget(window);
    input.Forget(window);
    if (sdlPort.lastKey.message.hwnd == window) {
        sdlPort.lastKey = SdlQueued{};
    }
}

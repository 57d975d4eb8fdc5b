// sdl_messages.cpp -- the SDL port's message queue: posted messages, window
// and key events turned into messages, translation, dispatch and the
// default handling of the messages the window procedure passes on.
//
// Messages wait in a fixed ring of our own. PeekMessageA takes the first
// queued one; when none is queued it hands out a posted quit request, and
// only then polls SDL, one event at a time, until an event becomes a message
// or none are left. It never waits. Nothing is dropped: a size message
// replaces a queued size message of the same window (the newest size wins),
// every other message keeps its place in order, and polling stops while the
// ring is nearly full, so further events wait in SDL's own queue. The space
// held back takes what the port posts by itself and the characters that
// translating one key message makes.

#include "platform/keys.h"
#include "platform/sdl/sdl_port.h"

static const int kQueueSize = 1024;
// Room kept free while polling: one key press's typed text (at most one
// character per byte of SDL's text field) and a few of the port's own.
static const int kHeldBack = 64;
static_assert(kHeldBack > (int)sizeof(SDL_TextInputEvent::text), "room for one key's text");

static MSG queue[kQueueSize];
static int first; // ring index of the oldest message
static int queued;

static bool quitPosted;
static int quitCode;

// Key message lParam bits, laid out as Win32 does.
static const LPARAM kKeyRepeatCount = 1;
static const LPARAM kKeyAltHeld = (LPARAM)1 << 29;
static const LPARAM kKeyWasDown = (LPARAM)1 << 30;
static const LPARAM kKeyReleased = (LPARAM)1 << 31;

// The queued message at a position counted from the oldest.
static MSG& At(int position) {
    return queue[(first + position) % kQueueSize];
}

// Queues a message behind those waiting; a size message takes the place of
// a queued one of the same window instead. False only when the ring is full,
// which the space held back while polling keeps from happening.
static bool Post(const MSG& message) {
    if (message.message == WM_SIZE) {
        for (int i = 0; i < queued; ++i) {
            if (At(i).message == WM_SIZE && At(i).hwnd == message.hwnd) {
                At(i) = message;
                return true;
            }
        }
    }
    if (queued == kQueueSize) {
        return false;
    }
    At(queued++) = message;
    return true;
}

// Room for one more polled event, with the held-back space left over.
static bool RoomToPoll() {
    return kQueueSize - queued > kHeldBack;
}

// Takes out the message at a position; the later ones move up one place.
static void RemoveAt(int position) {
    if (position == 0) {
        first = (first + 1) % kQueueSize;
    } else {
        for (int i = position + 1; i < queued; ++i) {
            At(i - 1) = At(i);
        }
    }
    --queued;
}

// The range 0..0 means every message.
static bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

static bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    return (!window || message.hwnd == window) && InRange(message.message, filterMin, filterMax);
}

// The message for a key press or release: WM_SYS* while Alt is held.
static MSG KeyMessage(PlatformWindow* window, const SDL_KeyboardEvent& key) {
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    LPARAM flags = kKeyRepeatCount;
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
    return MessageRecord(window, message, (WPARAM)SdlVirtualKey(key.keysym.sym), flags);
}

// Turns an SDL event into a message for our window; false for events that
// mean nothing to the program.
static bool MessageFromEvent(const SDL_Event& event, MSG* message) {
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
    case SDL_QUIT: // Ctrl+C or SIGTERM: closes the window like its close button
        window = SdlOnlyWindow();
        if (!window) {
            return false;
        }
        *message = MessageRecord(window, WM_CLOSE, 0, 0);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        window = event.key.windowID ? SdlWindowById(event.key.windowID) : SdlOnlyWindow();
        if (!window) {
            return false;
        }
        *message = KeyMessage(window, event.key);
        return true;
    }
    return false;
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag) {
    if (!message) {
        return FALSE;
    }
    bool remove = (removeFlag & PM_REMOVE) != 0;
    for (int i = 0; i < queued; ++i) {
        if (Matches(At(i), window, filterMin, filterMax)) {
            *message = At(i);
            if (remove) {
                RemoveAt(i);
            }
            return TRUE;
        }
    }
    // The quit request belongs to no window and passes every window filter.
    if (quitPosted && InRange(WM_QUIT, filterMin, filterMax)) {
        *message = MessageRecord(nullptr, WM_QUIT, (WPARAM)quitCode, 0);
        if (remove) {
            quitPosted = false;
        }
        return TRUE;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return FALSE;
    }
    SDL_Event event;
    while (RoomToPoll() && SDL_PollEvent(&event)) {
        MSG made;
        if (!MessageFromEvent(event, &made)) {
            continue;
        }
        if (Matches(made, window, filterMin, filterMax)) {
            if (!remove) {
                Post(made);
            }
            *message = made;
            return TRUE;
        }
        Post(made);
    }
    return FALSE;
}

// Appends the code points of a UTF-8 text as WM_CHAR messages.
static void PostCharacters(HWND window, const char* text) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    while (*at) {
        unsigned int c = *at++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        for (; more > 0 && (*at & 0xC0) == 0x80; --more) {
            c = (c << 6) | (*at++ & 0x3F);
        }
        Post(MessageRecord(window, WM_CHAR, (WPARAM)c, 0));
    }
}

// Takes the text SDL made of the key press just taken, if it is next in
// SDL's queue (SDL queues it right behind the key event). Empty when none.
static bool TakeTypedText(SDL_TextInputEvent* text) {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT) {
        return false;
    }
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    *text = next.text;
    return true;
}

// Queues WM_CHAR for a key-down that types a character: Backspace, Tab,
// Enter and Escape their control codes, other keys the text they type on the
// user's layout. Call it right after the key message was taken.
BOOL TranslateMessage(const MSG* message) {
    if (!message) {
        return FALSE;
    }
    switch (message->message) {
    case WM_KEYDOWN:
        break;
    case WM_SYSKEYDOWN: {
        SDL_TextInputEvent ignored; // Alt combinations type nothing here
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            TakeTypedText(&ignored);
        }
        return TRUE;
    }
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
    SDL_TextInputEvent text;
    if (SDL_WasInit(SDL_INIT_VIDEO) && TakeTypedText(&text)) {
        PostCharacters(message->hwnd, text.text);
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
    quitPosted = true;
    quitCode = exitCode;
}

void SdlPostMessage(const MSG& message) {
    Post(message);
}

void SdlForgetMessages(HWND window) {
    int kept = 0;
    for (int i = 0; i < queued; ++i) {
        if (At(i).hwnd != window) {
            At(kept++) = At(i);
        }
    }
    queued = kept;
}

// messages.cpp -- the SDL port's side of the shared queue
// (platform/queue/): SDL's window and key events turned into messages, and
// the system commands DefWindowProcA hands the port.
//
// Every peek first moves SDL's window events into the posted ring, then its
// key events into the input ring while it has room (the rest wait in SDL's
// own queue), and drops the events that mean nothing to the program. It
// never waits. The text SDL makes of a key press joins its key message.
// What SDL makes it do differently from Win32: window events arrive posted,
// not sent; a close from the window manager's button or a Ctrl+C comes as
// WM_CLOSE, ahead of keys already queued (X11 window managers own the
// frame). Key messages carry Win32's scan code and extended-key bit for the
// key's place.

#include <cstring>

#include "platform/keys.h"
#include "platform/queue/key_places.h"
#include "platform/sdl/port.h"

namespace {

// Room kept in the posted ring while window events are moved in: the
// characters of one translated key press and the port's own messages.
const int kPostedHeldBack = 64;
static_assert(kPostedHeldBack > kQueueTextSize, "room for one key's text");

// At most this many event pumps per peek, while each adds events.
const int kMostPumps = 64;

// The message for a key press or release: WM_SYS* while Alt is held, with
// the key's scan code.
MSG KeyMessage(HWND__* window, const SDL_KeyboardEvent& key) {
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    LPARAM flags = KeyParam(ScanCodeOfUsage(key.keysym.scancode), alt, !down || key.repeat, !down);
    UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    return MessageRecord(window, message, (WPARAM)SdlVirtualKey(key.keysym), flags);
}

// Turns a window or quit event into a message for our window; false for
// events that mean nothing to the program.
bool MessageFromEvent(const SDL_Event& event, MSG* message) {
    HWND__* window = nullptr;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        window = SdlWindowById(event.window.windowID);
        if (!window) {
            return false;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            *message = MessageRecord(window, WM_SIZE, 0, SdlSizeParam(port.sdl));
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            *message = MessageRecord(window, WM_ACTIVATE, (WPARAM)MAKELPARAM(WA_INACTIVE, 1), 0);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            *message = MessageRecord(window, WM_ACTIVATE, SdlActivateParam(port.sdl, WA_ACTIVE), 0);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            *message =
                MessageRecord(window, WM_ACTIVATE, SdlActivateParam(port.sdl, WA_INACTIVE), 0);
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            *message = MessageRecord(window, WM_CLOSE, 0, 0);
            return true;
        }
        return false;
    case SDL_QUIT: // a lost Wayland connection, else closes the window like its button
        SdlEndIfDisplayLost();
        window = OnlyWindow();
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
    if (HWND__* closing = SdlWindowToCloseOnSignal()) {
        QueuePost(MessageRecord(closing, WM_CLOSE, 0, 0)); // as the close button
    }
    SDL_Event event;
    while (QueuePostedRoom() > kPostedHeldBack &&
           (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1 ||
            SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1)) {
        MSG made;
        if (MessageFromEvent(event, &made)) {
            // Sizes come in as the window system reports them: the newest wins.
            if (made.message == WM_SIZE) {
                QueueSize(made.hwnd, made.lParam);
            } else {
                QueuePost(made);
            }
        }
    }
    while (QueueInputRoom() > 0 &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) == 1) {
        if (event.type == SDL_TEXTINPUT) {
            QueueText(OnlyWindow(), event.text.text);
            continue;
        }
        if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
            continue; // text being composed
        }
        HWND__* window = event.key.windowID ? SdlWindowById(event.key.windowID) : OnlyWindow();
        if (window) {
            QueueInput(KeyMessage(window, event.key));
        }
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_QUIT - 1);
    SDL_FlushEvents(SDL_QUIT + 1, SDL_WINDOWEVENT - 1);
    SDL_FlushEvents(SDL_WINDOWEVENT + 1, SDL_KEYDOWN - 1);
    SDL_FlushEvents(SDL_TEXTINPUT + 1, SDL_LASTEVENT);
}

} // namespace

void PortPumpMessages() {
    SdlFlushTitle(OnlyWindow()); // a title set within the last frame
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        TakeEvents();
    }
}

void PortSystemCommand(HWND, WPARAM command) {
    switch (command) {
    case SC_MINIMIZE:
        SDL_MinimizeWindow(port.sdl);
        break;
    case SC_MAXIMIZE:
        SDL_MaximizeWindow(port.sdl);
        break;
    case SC_RESTORE:
        SDL_RestoreWindow(port.sdl);
        break;
    }
}

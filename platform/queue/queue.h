// queue.h -- the one Win32 message queue every port feeds: what a port puts
// in, and what it must supply. PeekMessageA, TranslateMessage,
// DispatchMessageA, DefWindowProcA and PostQuitMessage are defined once, in
// messages.cpp, on top of it.
//
// A port turns its system's events into messages: window events as posted
// messages (QueuePost, QueueSize), key messages as input (QueueInput) with
// the text the key typed, and text that comes on its own (QueueText). The
// queue calls the port back through PortPumpMessages and PortSystemCommand,
// which each port defines (the linker joins them: no port hands the queue a
// pointer, but a test port may hand it a watch, QueueWatchCalls).
#pragma once

#include <initializer_list>
#include <type_traits>

#include "platform/platform.h"

// Longest text kept with one key message, with its terminating zero (UTF-8).
const int kQueueTextSize = 32;

// A queued message and the text its key typed ("" for none).
struct QueuedMessage {
    MSG message;
    char text[kQueueTextSize];
};

// Places in each ring. A port may hold its rings to fewer (QueueSetLimits).
const int kQueuePostedMost = 16384;
const int kQueueInputMost = 4096;

// ---- what each port defines ----

// Moves the system's waiting events into the queue; every PeekMessageA calls
// it first. Waits for no event (the web port hands the page one turn).
void PortPumpMessages();
// Carries out a system command that DefWindowProcA does not handle itself
// (SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, with the low four bits cleared);
// a port without such a window does nothing.
void PortSystemCommand(HWND window, WPARAM command);

// ---- what a port feeds in ----

// Puts the queue back as at the start of the process: empty, no quit
// request, the full ring sizes, DefWindowProcA answering 0 (the watch stays).
void QueueReset();
// Holds the rings to at most this many messages each (the rest of a burst
// waits in the system's own queue, or is dropped); 0, or more than a ring
// holds, gives the whole ring.
void QueueSetLimits(int posted, int input);
// Posts a message behind those posted; false when the ring is full.
bool QueuePost(const MSG& message, const char* text = nullptr);
// Posts WM_SIZE with this client size, taking the place of a size message
// of the window still queued (the newest size wins).
bool QueueSize(HWND window, LPARAM size);
// Queues a key message as input, with the text it typed (null for none). A
// key-down repeat (lParam bit 30) joins the newest input when that is a
// repeat of the same key of the same window: the counts (bits 0-15) add up.
bool QueueInput(const MSG& message, const char* text = nullptr);
// Text typed without a key message of its own: joins the text of the newest
// input when that is a key-down with room, else is posted as WM_CHAR
// messages for the window.
void QueueText(HWND window, const char* text);
// Free places in the posted ring, and in the input ring.
int QueuePostedRoom();
int QueueInputRoom();
// Drops every queued message of a window that is going away.
void QueueForget(HWND window);
// What DefWindowProcA answers for a message it does nothing with (Win32's
// 0 unless a test port says otherwise).
void QueueSetDefaultResult(LRESULT result);

// ---- watching the calls (a test port logs them and makes them fail) ----

// One argument of a watched call: a number, a handle or a text (a text may
// be a resource number, as MAKEINTRESOURCEA makes them).
struct CallArgument {
    enum Kind { kNumber, kHandle, kText, kProcedure } kind;
    long long number;
    const void* handle;
    const char* text;

    CallArgument(const char* value) : kind(kText), number(0), handle(nullptr), text(value) {}
    CallArgument(const void* value) : kind(kHandle), number(0), handle(value), text(nullptr) {}
    CallArgument(WNDPROC value)
        : kind(kProcedure), number(value ? 1 : 0), handle(nullptr), text(nullptr) {}
    template <typename Number, typename = std::enable_if_t<std::is_integral<Number>::value>>
    CallArgument(Number value)
        : kind(kNumber), number((long long)value), handle(nullptr), text(nullptr) {}
};

// Told of each call the shared code defines, before it acts, with its
// arguments in order; answers true to make the call fail the way it reports
// failure. Null (the default) watches nothing.
typedef bool (*CallWatch)(const char* call, std::initializer_list<CallArgument> arguments);
void QueueWatchCalls(CallWatch watch);
// Asks the watch about a call; false when there is none.
bool QueueCallFails(const char* call, std::initializer_list<CallArgument> arguments);

// messages.cpp -- the one Win32 message queue: posted messages, input, the
// quit request, and PeekMessageA, TranslateMessage, DispatchMessageA,
// DefWindowProcA, PostQuitMessage and PostMessageA on them, for every port.
//
// Models of Win32: messages wait in two fixed rings, as in a thread's queue:
// posted messages (what the port reports of the window, what it posts, and
// the characters TranslateMessage makes) and input (key messages).
// PeekMessageA takes the first posted message that passes its filters, then
// the quit request (whatever the filters: WM_QUIT is kept "only when the
// queue contains no other messages", and Wine passes it any window filter),
// then the first matching input; so a quit never waits behind queued keys.
// A window filter leaves thread messages (no window) alone, but a WM_QUIT
// posted as a message passes every filter, as the quit request does.
// A key repeat joins a repeat of the same key that is the newest input (its
// count in lParam bits 0-15 grows), as Windows combines repeats the program
// has not read. The text a key typed travels with its key message, so a
// filtered peek that passes over the key loses none of it; TranslateMessage
// posts it as WM_CHAR for the key-down last taken, and the control codes of
// Backspace, Tab, Enter and Escape for any key-down. A size message the port
// reports replaces one of the same window still queued (the newest size
// wins). DefWindowProcA turns Alt+F4 into SC_CLOSE and SC_CLOSE into
// WM_CLOSE (the low four bits of a system command masked), and hands
// minimise, maximise and restore to the port. Not modelled: GetMessageA or
// any wait; sent messages from other threads; message times and cursor
// positions; dead keys in TranslateMessage; mouse, paint and timer messages.

#include <algorithm>
#include <cstring>

#include "platform/keys.h"
#include "platform/message_record.h"
#include "platform/queue/queue.h"
#include "platform/queue/window_record.h"

namespace {

// A fixed ring of queued messages, oldest first, holding at most Limit()
// and going round in its first Limit() places (so a port that holds it to
// fewer uses no more memory). No member has an initializer, so the queue is
// all zeros before any code runs (a port's own start-up may use it first).
template <int Size> struct Ring {
    QueuedMessage slots[Size];
    int first;
    int count;
    int limit; // 0: the whole ring

    int Limit() const { return limit > 0 && limit < Size ? limit : Size; }
    int Room() const { return Limit() - count; }

    QueuedMessage& At(int position) { return slots[(first + position) % Limit()]; }
    // Holds the ring to at most this many (0: all); what it holds stays.
    void SetLimit(int most) {
        std::rotate(slots, slots + first, slots + Limit()); // the oldest first
        first = 0;
        limit = most > 0 && most < count ? count : most;
    }
    QueuedMessage* Push(const MSG& message, const char* text) {
        if (count >= Limit()) {
            return nullptr;
        }
        QueuedMessage& slot = At(count++);
        slot.message = message;
        slot.text[0] = '\0';
        if (text) {
            std::strncat(slot.text, text, sizeof slot.text - 1);
        }
        return &slot;
    }
    // Takes out the message at a position; the later ones move up one place.
    void RemoveAt(int position) {
        if (position == 0) {
            first = (first + 1) % Limit();
        } else {
            for (int i = position + 1; i < count; ++i) {
                At(i - 1) = At(i);
            }
        }
        --count;
    }
    void Forget(HWND window) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            if (At(i).message.hwnd != window) {
                At(kept++) = At(i);
            }
        }
        count = kept;
    }
};

// Everything the queue holds between calls.
struct QueueState {
    Ring<kQueuePostedMost> posted;
    Ring<kQueueInputMost> input;
    bool quitPosted;
    int quitCode;
    QueuedMessage lastKey; // the key message last taken out, with its text
    LRESULT defaultResult;
    CallWatch watch;
};
QueueState queue;

// Key message lParam bits, laid out as Win32 does.
const LPARAM kKeyRepeatCount = 0xFFFF;
const LPARAM kKeyWasDown = (LPARAM)1 << 30;

bool IsKeyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool IsKeyMessage(UINT message) {
    return IsKeyDown(message) || message == WM_KEYUP || message == WM_SYSKEYUP;
}

// The range 0..0 means every message; a posted WM_QUIT passes every filter.
bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    bool inRange = (filterMin == 0 && filterMax == 0) ||
                   (message.message >= filterMin && message.message <= filterMax);
    return message.message == WM_QUIT || ((!window || message.hwnd == window) && inRange);
}

// The first message of a ring that passes the filters, or -1.
template <int Size> int FirstMatch(Ring<Size>& ring, HWND window, UINT filterMin, UINT filterMax) {
    for (int i = 0; i < ring.count; ++i) {
        if (Matches(ring.At(i).message, window, filterMin, filterMax)) {
            return i;
        }
    }
    return -1;
}

// Takes (or only reads) the message at a position of a ring; a key message
// taken out is kept, with its text, for TranslateMessage.
template <int Size> void Take(Ring<Size>& ring, int at, bool remove, MSG* message) {
    *message = ring.At(at).message;
    if (remove) {
        if (IsKeyMessage(message->message)) {
            queue.lastKey = ring.At(at);
        }
        ring.RemoveAt(at);
    }
}

// Posts the code points of a UTF-8 text as WM_CHAR messages.
void PostCharacters(HWND window, const char* text, LPARAM lParam) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    while (*at) {
        unsigned int c = *at++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        for (; more > 0 && (*at & 0xC0) == 0x80; --more) {
            c = (c << 6) | (*at++ & 0x3F);
        }
        QueuePost(MessageRecord(window, WM_CHAR, (WPARAM)c, lParam));
    }
}

} // namespace

// ---- what the ports feed in ----

void QueueReset() {
    CallWatch watch = queue.watch;
    queue.posted.first = queue.posted.count = 0;
    queue.input.first = queue.input.count = 0;
    QueueSetLimits(kQueuePostedMost, kQueueInputMost);
    queue.quitPosted = false;
    queue.quitCode = 0;
    queue.lastKey = QueuedMessage{};
    queue.defaultResult = 0;
    queue.watch = watch;
}

void QueueSetLimits(int posted, int input) {
    queue.posted.SetLimit(posted);
    queue.input.SetLimit(input);
}

bool QueuePost(const MSG& message, const char* text) {
    return queue.posted.Push(message, text) != nullptr;
}

bool QueueSize(HWND window, LPARAM size) {
    for (int i = 0; i < queue.posted.count; ++i) {
        MSG& queued = queue.posted.At(i).message;
        if (queued.message == WM_SIZE && queued.hwnd == window) {
            queued.lParam = size;
            return true;
        }
    }
    return QueuePost(MessageRecord(window, WM_SIZE, 0, size));
}

bool QueueInput(const MSG& message, const char* text) {
    Ring<kQueueInputMost>& input = queue.input;
    if (IsKeyDown(message.message) && (message.lParam & kKeyWasDown) && input.count > 0) {
        QueuedMessage& newest = input.At(input.count - 1);
        MSG& last = newest.message;
        LPARAM count = (last.lParam & kKeyRepeatCount) + (message.lParam & kKeyRepeatCount);
        // Room for the text of one more repeat, which QueueText may add.
        if (last.message == message.message && last.hwnd == message.hwnd &&
            last.wParam == message.wParam && (last.lParam & kKeyWasDown) &&
            count <= kKeyRepeatCount && std::strlen(newest.text) + 4 < sizeof newest.text) {
            last.lParam = (last.lParam & ~kKeyRepeatCount) | count;
            return true;
        }
    }
    return input.Push(message, text) != nullptr;
}

void QueueText(HWND window, const char* text) {
    Ring<kQueueInputMost>& input = queue.input;
    if (input.count > 0) {
        QueuedMessage& newest = input.At(input.count - 1);
        size_t used = std::strlen(newest.text);
        if (IsKeyDown(newest.message.message) && used + std::strlen(text) < sizeof newest.text) {
            std::strcpy(newest.text + used, text);
            return;
        }
    }
    if (window) {
        PostCharacters(window, text, 1);
    }
}

int QueuePostedRoom() {
    return queue.posted.Room();
}

int QueueInputRoom() {
    return queue.input.Room();
}

void QueueForget(HWND window) {
    queue.posted.Forget(window);
    queue.input.Forget(window);
    if (queue.lastKey.message.hwnd == window) {
        queue.lastKey = QueuedMessage{};
    }
}

void QueueSetDefaultResult(LRESULT result) {
    queue.defaultResult = result;
}

void QueueWatchCalls(CallWatch watch) {
    queue.watch = watch;
}

bool QueueCallFails(const char* call, std::initializer_list<CallArgument> arguments) {
    return queue.watch && queue.watch(call, arguments);
}

// ---- the calls ----

// Takes at most one message and never waits.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag) {
    if (!message) {
        return FALSE;
    }
    PortPumpMessages();
    if (QueueCallFails("PeekMessageA", {window, filterMin, filterMax, removeFlag})) {
        return FALSE;
    }
    bool remove = (removeFlag & PM_REMOVE) != 0;
    int at = FirstMatch(queue.posted, window, filterMin, filterMax);
    if (at >= 0) {
        Take(queue.posted, at, remove, message);
        return TRUE;
    }
    if (queue.quitPosted) {
        *message = MessageRecord(nullptr, WM_QUIT, (WPARAM)queue.quitCode, 0);
        if (remove) {
            queue.quitPosted = false;
        }
        return TRUE;
    }
    at = FirstMatch(queue.input, window, filterMin, filterMax);
    if (at >= 0) {
        Take(queue.input, at, remove, message);
        return TRUE;
    }
    return FALSE;
}

// Posts WM_CHAR for a key-down that types a character: Backspace, Tab,
// Enter and Escape their control codes, other keys the text kept with the
// key message since it was taken. Answers non-zero for every key message,
// as Win32 does, zero for the rest.
BOOL TranslateMessage(const MSG* message) {
    if (!message || QueueCallFails("TranslateMessage", {message->hwnd, message->message,
                                                        message->wParam, message->lParam})) {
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
        QueuePost(MessageRecord(message->hwnd, WM_CHAR, message->wParam, message->lParam));
        return TRUE;
    }
    const MSG& last = queue.lastKey.message;
    if (last.message == message->message && last.hwnd == message->hwnd &&
        last.wParam == message->wParam && last.lParam == message->lParam) {
        PostCharacters(message->hwnd, queue.lastKey.text, message->lParam);
        queue.lastKey = QueuedMessage{};
    }
    return TRUE;
}

// Runs the window procedure of the message's window.
LRESULT DispatchMessageA(const MSG* message) {
    if (!message || QueueCallFails("DispatchMessageA", {message->hwnd, message->message,
                                                        message->wParam, message->lParam})) {
        return 0;
    }
    HWND__* window = WindowOf(message->hwnd);
    return window ? SendToWindow(window, message->message, message->wParam, message->lParam) : 0;
}

// Alt+F4 becomes the close command, the close command WM_CLOSE; minimise,
// maximise and restore go to the port. Everything else: the default result.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (QueueCallFails("DefWindowProcA", {handle, message, wParam, lParam})) {
        return 0;
    }
    HWND__* window = WindowOf(handle);
    if (message == WM_SYSKEYDOWN && wParam == VK_F4) {
        if (window) {
            SendToWindow(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    }
    if (message == WM_SYSCOMMAND) {
        // The low four bits of a system command are the system's own.
        WPARAM command = wParam & 0xFFF0;
        if (command == SC_CLOSE) {
            if (window) {
                SendToWindow(window, WM_CLOSE, 0, 0);
            }
            return 0;
        }
        if (window && (command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE)) {
            PortSystemCommand(window, command);
        }
    }
    return queue.defaultResult;
}

void PostQuitMessage(int exitCode) {
    QueueCallFails("PostQuitMessage", {exitCode});
    queue.quitPosted = true;
    queue.quitCode = exitCode;
}

// Behind the posted messages, for a window of ours or, with no window, for
// the thread; FALSE for a window that is not there or a full ring.
BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (QueueCallFails("PostMessageA", {handle, message, wParam, lParam}) ||
        (handle && !WindowOf(handle))) {
        return FALSE;
    }
    return QueuePost(MessageRecord(handle, message, wParam, lParam)) ? TRUE : FALSE;
}

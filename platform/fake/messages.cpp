// messages.cpp -- the fake's side of the shared queue (platform/queue/):
// the test's script turned into posted and input messages, the key states,
// the pass hook each peek runs, and the rest of what a test sets.
//
// A posted or typed key-down carries the character its key types without
// Shift (a lower-case letter, a digit, a space), which TranslateMessage
// then posts as WM_CHAR; the control keys are the shared queue's own.

#include "platform/fake/port.h"
#include "platform/keys.h"
#include "platform/message_record.h"

namespace {

// The text a key-down types without Shift, or null.
const char* TypedText(UINT message, WPARAM key, char* text) {
    if (message != WM_KEYDOWN) {
        return nullptr;
    }
    text[0] = key >= 'A' && key <= 'Z'                        ? (char)(key - 'A' + 'a')
              : (key >= '0' && key <= '9') || key == VK_SPACE ? (char)key
                                                              : '\0';
    text[1] = '\0';
    return text;
}

} // namespace

void PortPumpMessages() {
    ++port.peekCount;
    if (port.peekHook) {
        port.peekHook(port.peekCount);
    }
}

// The fake has no window to minimise, maximise or restore.
void PortSystemCommand(HWND, WPARAM) {}

void FakePost(UINT message, WPARAM wParam, LPARAM lParam) {
    char text[2];
    QueuePost(MessageRecord(FakeWindow(), message, wParam, lParam),
              TypedText(message, wParam, text));
}

void FakeInput(UINT message, WPARAM wParam, LPARAM lParam) {
    char text[2];
    QueueInput(MessageRecord(FakeWindow(), message, wParam, lParam),
               TypedText(message, wParam, text));
}

void FakeSetFocus(bool ours) {
    port.focusOurs = ours;
}
void FakeOnMessageBox(std::function<void()> hook) {
    port.boxHook = std::move(hook);
}
void FakeSetKey(int virtualKey, bool down) {
    if (down) {
        port.keysDown.insert(virtualKey);
    } else {
        port.keysDown.erase(virtualKey);
    }
}
void FakeSetCounter(std::int64_t count) {
    port.counter = count;
}
void FakeSetFrequency(std::int64_t ticksPerSecond) {
    port.frequency = ticksPerSecond;
}
void FakeOnPeek(std::function<void(int pass)> hook) {
    port.peekHook = std::move(hook);
}
void FakeSetDrawableScale(int scale) {
    port.drawableScale = scale;
}
void FakeSetDefaultResult(LRESULT result) {
    QueueSetDefaultResult(result);
}
const std::vector<FakeMessageBox>& FakeMessageBoxes() {
    return port.messageBoxes;
}
std::string FakeTitle() {
    return port.title;
}

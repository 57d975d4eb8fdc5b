// driver_fake.cpp -- the driver for the fake port: the outside world acted
// out in-process. Typing queues the key messages a keyboard makes (with
// Win32's lParam: scan code, repeat count, previous-state and transition
// bits) and sets the key state; "wait" moves a clock of the driver's own,
// by which a held key repeats as a system does (first after 500 ms, then
// every 33 ms) and the performance counter counts; the close request and
// the window manager's minimise are posted as the WM_SYSCOMMAND Windows
// posts for its title bar's buttons; focus elsewhere takes the keyboard from
// our window, and keys let go meanwhile reach only the key state (their
// WM_KEYUP goes to the other window). The fake has no keyboard layouts and
// no OpenGL, so those requests are refused.

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/keys.h"
#include "tests/conformance/conformance.h"

namespace {

const long kRepeatDelay = 500;
const long kRepeatInterval = 33;

long now;                        // the driver's clock, in milliseconds
std::map<int, long> heldSince;   // key -> when it went down
std::map<int, long> repeatsMade; // key -> repeats queued so far
std::map<int, long> releaseAt;   // key -> when a hold ends
bool boxDismissed;
bool dismissNextBox;
bool focusOurs = true;

const int kAlt = 0x12;     // VK_MENU
const int kAltScan = 0x38; // its scan code
const LPARAM kAltHeld = (LPARAM)1 << 29;
const LPARAM kExtended = (LPARAM)1 << 24;

struct Key {
    int code;
    int scan; // with the extended-key bit (0x100) for the arrows
};

// Keys by their X name: virtual-key code and scan code.
bool Lookup(const std::string& name, Key* key) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        static const int scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        *key = Key{name[0] - 'a' + 'A', scans[name[0] - 'a']};
        return true;
    }
    static const std::map<std::string, Key> named = {
        {"Right", {VK_RIGHT, 0x14D}}, {"Left", {VK_LEFT, 0x14B}},    {"Up", {VK_UP, 0x148}},
        {"Down", {VK_DOWN, 0x150}},   {"Escape", {VK_ESCAPE, 0x01}}, {"Return", {VK_RETURN, 0x1C}}};
    auto found = named.find(name);
    if (found == named.end()) {
        return false;
    }
    *key = found->second;
    return true;
}

LPARAM KeyParam(const Key& key, int count, bool wasDown, bool released) {
    LPARAM lParam = (LPARAM)count | ((LPARAM)(key.scan & 0xFF) << 16);
    if (key.scan & 0x100) {
        lParam |= kExtended;
    }
    if (wasDown) {
        lParam |= (LPARAM)1 << 30;
    }
    if (released) {
        lParam |= (LPARAM)1 << 31;
    }
    return lParam;
}

void Press(const Key& key) {
    FakeSetKey(key.code, true);
    FakeInput(WM_KEYDOWN, (WPARAM)key.code, KeyParam(key, 1, false, false));
    heldSince[key.code] = now;
    repeatsMade[key.code] = 0;
}

// A key let go while another window has the keyboard leaves only the key state.
void Release(const Key& key) {
    FakeSetKey(key.code, false);
    if (focusOurs) {
        FakeInput(WM_KEYUP, (WPARAM)key.code, KeyParam(key, 1, true, true));
    }
    heldSince.erase(key.code);
}

// A key pressed and released while Alt is held: the WM_SYS* messages.
void TypeWithAlt(const Key& key) {
    Key alt = {kAlt, kAltScan};
    FakeSetKey(kAlt, true);
    FakeInput(WM_SYSKEYDOWN, kAlt, KeyParam(alt, 1, false, false) | kAltHeld);
    FakeSetKey(key.code, true);
    FakeInput(WM_SYSKEYDOWN, (WPARAM)key.code, KeyParam(key, 1, false, false) | kAltHeld);
    FakeSetKey(key.code, false);
    FakeInput(WM_SYSKEYUP, (WPARAM)key.code, KeyParam(key, 1, true, true) | kAltHeld);
    FakeSetKey(kAlt, false);
    FakeInput(WM_KEYUP, kAlt, KeyParam(alt, 1, true, true));
}

// The counter runs at the fake's default frequency, 1000 a second.
void SetClock(long milliseconds) {
    now = milliseconds;
    FakeSetCounter(now);
}

// Queues the repeats every held key has made by now.
void Repeat() {
    for (auto& held : heldSince) {
        long due = now - held.second < kRepeatDelay
                       ? 0
                       : (now - held.second - kRepeatDelay) / kRepeatInterval + 1;
        int scan = 0;
        for (char c = 'a'; c <= 'z' && !scan; ++c) {
            Key k;
            Lookup(std::string(1, c), &k);
            scan = k.code == held.first ? k.scan : 0;
        }
        for (const char* name : {"Right", "Left", "Up", "Down", "Escape", "Return"}) {
            Key k;
            Lookup(name, &k);
            scan = k.code == held.first ? k.scan : scan;
        }
        for (; repeatsMade[held.first] < due; ++repeatsMade[held.first]) {
            FakeInput(WM_KEYDOWN, (WPARAM)held.first,
                      KeyParam(Key{held.first, scan}, 1, true, false));
        }
    }
}

} // namespace

bool Ask(const std::string& request) {
    std::istringstream words(request);
    std::string verb;
    words >> verb;
    std::vector<std::string> args;
    for (std::string word; words >> word;) {
        args.push_back(word);
    }
    Key key;
    if (verb == "wait" && args.size() == 1) {
        long until = now + std::atol(args[0].c_str());
        for (auto hold = releaseAt.begin(); hold != releaseAt.end();) {
            if (hold->second > until) {
                ++hold;
                continue;
            }
            SetClock(hold->second);
            Repeat();
            for (const char* name : {"Right", "Left", "Up", "Down"}) {
                if (Lookup(name, &key) && key.code == hold->first) {
                    Release(key);
                }
            }
            hold = releaseAt.erase(hold);
        }
        SetClock(until);
        Repeat();
        return true;
    }
    if (verb == "hold" && args.size() == 2 && Lookup(args[0], &key)) {
        Press(key);
        releaseAt[key.code] = now + std::atol(args[1].c_str());
        return true;
    }
    if (verb == "type") {
        for (const std::string& name : args) {
            if (!Lookup(name, &key)) {
                return false;
            }
            Press(key);
            Release(key);
        }
        return true;
    }
    if ((verb == "press" || verb == "release") && args.size() == 1 && Lookup(args[0], &key)) {
        if (verb == "press") {
            Press(key);
        } else {
            Repeat();
            Release(key);
        }
        return true;
    }
    if (verb == "burst" && args.size() == 1) {
        Lookup("x", &key);
        for (int i = std::atoi(args[0].c_str()); i > 0; --i) {
            Press(key);
            Release(key);
        }
        return true;
    }
    if (verb == "alt" && args.size() == 1 && Lookup(args[0], &key)) {
        TypeWithAlt(key);
        return true;
    }
    if (verb == "close") {
        FakePost(WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    if (verb == "minimise") {
        FakePost(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return true;
    }
    if (verb == "title") {
        return request.size() > 6 && FakeTitle() == request.substr(6);
    }
    if (verb == "focus" && args.size() == 1) {
        focusOurs = args[0] == "back";
        FakeSetFocus(focusOurs);
        return true;
    }
    if (verb == "dismiss") {
        boxDismissed = false;
        dismissNextBox = true;
        FakeOnMessageBox([] {
            boxDismissed = dismissNextBox;
            dismissNextBox = false;
        });
        return true;
    }
    if (verb == "box") {
        return boxDismissed;
    }
    return false; // layouts, and anything else unknown
}

bool CurrentContextBits(ContextBits*) {
    return false;
}

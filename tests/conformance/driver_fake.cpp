// driver_fake.cpp -- the driver for the fake port: the outside world acted
// out in-process. Typing queues the key messages a keyboard makes (with
// Win32's lParam: scan code, repeat count, previous-state and transition
// bits) and sets the key state; "wait" moves a clock of the driver's own,
// by which a held key repeats as a system does (first after 500 ms, then
// every 33 ms); the close request is posted as WM_SYSCOMMAND SC_CLOSE;
// focus elsewhere takes the keyboard from our window. The fake has no
// keyboard layouts, so those requests are refused.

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

struct Key {
    int code;
    int scan;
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
        {"Right", {VK_RIGHT, 0x4D}}, {"Left", {VK_LEFT, 0x4B}},     {"Up", {VK_UP, 0x48}},
        {"Down", {VK_DOWN, 0x50}},   {"Escape", {VK_ESCAPE, 0x01}}, {"Return", {VK_RETURN, 0x1C}}};
    auto found = named.find(name);
    if (found == named.end()) {
        return false;
    }
    *key = found->second;
    return true;
}

LPARAM KeyParam(const Key& key, int count, bool wasDown, bool released) {
    LPARAM lParam = (LPARAM)count | ((LPARAM)key.scan << 16);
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

void Release(const Key& key) {
    FakeSetKey(key.code, false);
    FakeInput(WM_KEYUP, (WPARAM)key.code, KeyParam(key, 1, true, true));
    heldSince.erase(key.code);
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
            now = hold->second;
            Repeat();
            for (const char* name : {"Right", "Left", "Up", "Down"}) {
                if (Lookup(name, &key) && key.code == hold->first) {
                    Release(key);
                }
            }
            hold = releaseAt.erase(hold);
        }
        now = until;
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
    if (verb == "close") {
        FakePost(WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    if (verb == "focus" && args.size() == 1) {
        FakeSetFocus(args[0] == "back");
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

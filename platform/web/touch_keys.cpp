// touch_keys.cpp -- the page's on-screen flying keys (web_view.js): a key
// held by a touch counts as held for GetAsyncKeyState, beside the keyboard's.

#include <emscripten.h>

#include "platform/web/port.h"

// Called by the page as a control is touched (down 1) and let go (down 0).
extern "C" EMSCRIPTEN_KEEPALIVE void WebTouchKey(int virtualKey, int down) {
    if (virtualKey > 0 && virtualKey < 256) {
        port.touchHeld[virtualKey] = down != 0;
    }
}

bool WebTouchKeyHeld(int virtualKey) {
    return virtualKey > 0 && virtualKey < 256 && port.touchHeld[virtualKey];
}

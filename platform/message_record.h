// message_record.h -- for the ports that queue messages of their own: a
// message record with no time or cursor position.
#pragma once

#include "platform/platform.h"

inline MSG MessageRecord(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG made = {};
    made.hwnd = window;
    made.message = message;
    made.wParam = wParam;
    made.lParam = lParam;
    return made;
}

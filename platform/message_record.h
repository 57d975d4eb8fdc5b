// message_record.h -- a message record with no time or cursor position, as
// the ports and their shared queue (platform/queue/) make them.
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

// keys.h -- virtual-key codes and the key-state poll.
//
// The only part of the platform that the scene sees: the camera asks, once
// per frame, whether a window of ours has the keyboard and whether a key is
// held. On Windows this is the system's own;
// elsewhere the same codes and call are declared here for the port to supply.
// Letter and digit keys use their upper-case ASCII code; the keys that type
// no character have codes of their own.
#pragma once

#ifdef _WIN32

#include "platform/windows_headers.h"

#else

#include <cstdint>

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F7 0x76

typedef struct HWND__* HWND;

// The window of this thread that has the keyboard focus; null while the
// keyboard belongs to another program (or no window of ours exists).
HWND GetFocus();

// The key's state at the moment of the call: the most significant bit (the
// result is negative) when the key is held down. No other bit is defined.
std::int16_t GetAsyncKeyState(int virtualKey);

#endif

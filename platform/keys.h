// keys.h -- virtual-key codes and the key-state poll.
//
// The only part of the platform that the scene sees: the camera asks, once
// per frame, whether a key is held. Letter and digit keys use their upper-case
// ASCII code; the keys that type no character have codes of their own.
#pragma once

#include <cstdint>

enum : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_LEFT = 0x90,
    VK_RIGHT = 0x91,
    VK_UP = 0x92,
    VK_DOWN = 0x93,
    VK_F4 = 0xA4,
    VK_OTHER = 0xFF, // any key the program has no code for
};

// The key's state at the moment of the call: the most significant bit (the
// result is negative) when the key is held down. No other bit is defined.
std::int16_t GetAsyncKeyState(int virtualKey);

// key_places.cpp -- one table of key places: USB usage, the page's name and
// Win32's scan code, read both ways the ports need.

#include <cstring>

#include "platform/queue/key_places.h"

namespace {

const int E = kExtendedKey;

const struct {
    int usage;
    const char* code;
    int scan;
} kPlaces[] = {
    {4, "KeyA", 0x1E},
    {5, "KeyB", 0x30},
    {6, "KeyC", 0x2E},
    {7, "KeyD", 0x20},
    {8, "KeyE", 0x12},
    {9, "KeyF", 0x21},
    {10, "KeyG", 0x22},
    {11, "KeyH", 0x23},
    {12, "KeyI", 0x17},
    {13, "KeyJ", 0x24},
    {14, "KeyK", 0x25},
    {15, "KeyL", 0x26},
    {16, "KeyM", 0x32},
    {17, "KeyN", 0x31},
    {18, "KeyO", 0x18},
    {19, "KeyP", 0x19},
    {20, "KeyQ", 0x10},
    {21, "KeyR", 0x13},
    {22, "KeyS", 0x1F},
    {23, "KeyT", 0x14},
    {24, "KeyU", 0x16},
    {25, "KeyV", 0x2F},
    {26, "KeyW", 0x11},
    {27, "KeyX", 0x2D},
    {28, "KeyY", 0x15},
    {29, "KeyZ", 0x2C},
    {30, "Digit1", 0x02},
    {31, "Digit2", 0x03},
    {32, "Digit3", 0x04},
    {33, "Digit4", 0x05},
    {34, "Digit5", 0x06},
    {35, "Digit6", 0x07},
    {36, "Digit7", 0x08},
    {37, "Digit8", 0x09},
    {38, "Digit9", 0x0A},
    {39, "Digit0", 0x0B},
    {40, "Enter", 0x1C},
    {41, "Escape", 0x01},
    {42, "Backspace", 0x0E},
    {43, "Tab", 0x0F},
    {44, "Space", 0x39},
    {45, "Minus", 0x0C},
    {46, "Equal", 0x0D},
    {47, "BracketLeft", 0x1A},
    {48, "BracketRight", 0x1B},
    {49, "Backslash", 0x2B},
    {51, "Semicolon", 0x27},
    {52, "Quote", 0x28},
    {53, "Backquote", 0x29},
    {54, "Comma", 0x33},
    {55, "Period", 0x34},
    {56, "Slash", 0x35},
    {57, "CapsLock", 0x3A},
    {58, "F1", 0x3B},
    {59, "F2", 0x3C},
    {60, "F3", 0x3D},
    {61, "F4", 0x3E},
    {62, "F5", 0x3F},
    {63, "F6", 0x40},
    {64, "F7", 0x41},
    {65, "F8", 0x42},
    {66, "F9", 0x43},
    {67, "F10", 0x44},
    {68, "F11", 0x57},
    {69, "F12", 0x58},
    {70, "PrintScreen", E | 0x37},
    {71, "ScrollLock", 0x46},
    {72, "Pause", 0x45},
    {73, "Insert", E | 0x52},
    {74, "Home", E | 0x47},
    {75, "PageUp", E | 0x49},
    {76, "Delete", E | 0x53},
    {77, "End", E | 0x4F},
    {78, "PageDown", E | 0x51},
    {79, "ArrowRight", E | 0x4D},
    {80, "ArrowLeft", E | 0x4B},
    {81, "ArrowDown", E | 0x50},
    {82, "ArrowUp", E | 0x48},
    {83, "NumLock", E | 0x45},
    {84, "NumpadDivide", E | 0x35},
    {85, "NumpadMultiply", 0x37},
    {86, "NumpadSubtract", 0x4A},
    {87, "NumpadAdd", 0x4E},
    {88, "NumpadEnter", E | 0x1C},
    {89, "Numpad1", 0x4F},
    {90, "Numpad2", 0x50},
    {91, "Numpad3", 0x51},
    {92, "Numpad4", 0x4B},
    {93, "Numpad5", 0x4C},
    {94, "Numpad6", 0x4D},
    {95, "Numpad7", 0x47},
    {96, "Numpad8", 0x48},
    {97, "Numpad9", 0x49},
    {98, "Numpad0", 0x52},
    {99, "NumpadDecimal", 0x53},
    {100, "IntlBackslash", 0x56},
    {101, "ContextMenu", E | 0x5D},
    {224, "ControlLeft", 0x1D},
    {225, "ShiftLeft", 0x2A},
    {226, "AltLeft", 0x38},
    {227, "MetaLeft", E | 0x5B},
    {228, "ControlRight", E | 0x1D},
    {229, "ShiftRight", 0x36},
    {230, "AltRight", E | 0x38},
    {231, "MetaRight", E | 0x5C},
};

} // namespace

int ScanCodeOfUsage(int usage) {
    for (const auto& place : kPlaces) {
        if (place.usage == usage) {
            return place.scan;
        }
    }
    return 0;
}

int ScanCodeOfPlace(const char* code) {
    for (const auto& place : kPlaces) {
        if (code && std::strcmp(place.code, code) == 0) {
            return place.scan;
        }
    }
    return 0;
}

LPARAM KeyParam(int scanCode, bool altHeld, bool wasDown, bool released) {
    LPARAM lParam = 1 | (LPARAM)(scanCode & 0x1FF) << 16;
    if (altHeld) {
        lParam |= (LPARAM)1 << 29;
    }
    if (wasDown) {
        lParam |= (LPARAM)1 << 30;
    }
    if (released) {
        lParam |= (LPARAM)1 << 31;
    }
    return lParam;
}

// key_places.h -- the Win32 scan code of a key by its place on the
// keyboard, and the lParam of a key message, for the ports that make key
// messages from their system's events (key_places.cpp).
#pragma once

#include "platform/platform.h"

// The scan code Win32 gives a key (set 1, lParam bits 16-23), with 0x100
// for the extended keys (bit 24: the right Ctrl and Alt, the arrows and the
// block above them, the keypad's Enter and divide, the Windows and menu
// keys); 0 for a place with none.
const int kExtendedKey = 0x100;
// By the place's USB usage on the keyboard page (SDL's scancodes are these).
int ScanCodeOfUsage(int usage);
// By the place's name as the page's KeyboardEvent.code gives it ("KeyA").
int ScanCodeOfPlace(const char* code);

// A key message's lParam as Win32 lays it out: a repeat count of 1, the scan
// code and extended bit, Alt held (bit 29), the key down before (bit 30) and
// the key going up (bit 31).
LPARAM KeyParam(int scanCode, bool altHeld, bool wasDown, bool released);

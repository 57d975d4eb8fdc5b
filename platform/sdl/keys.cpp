// keys.cpp -- the SDL port's virtual-key codes and key-state poll.
//
// Letters and digits are named by the character their key types on the
// user's layout (SDL's keycode), so 'Z' is the key that types Z; where the
// layout types no Latin letter (Russian, Greek), by the letter in the key's
// place on a US keyboard, as Windows names them; the other keys by what
// they are, whatever the layout.
//
// Models of Win32: virtual-key codes for letters, digits, F1 to F12, the
// arrows and a few named keys; GetAsyncKeyState's high bit for a key held
// down. Does not model: its low bit (pressed since the last call); keys
// held while another program has the keyboard (SDL follows only ours);
// mouse buttons or the left and right variants of modifier keys.

#include <cstddef>

#include "platform/keys.h"
#include "platform/sdl/port.h"

// The keys with codes of their own, both ways.
static const struct {
    SDL_Keycode key;
    int virtualKey;
} kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},     {SDLK_RETURN, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},  {SDLK_SPACE, VK_SPACE}, {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},    {SDLK_UP, VK_UP},       {SDLK_DOWN, VK_DOWN},
};

// The US letter in a key's place, when the layout types that letter nowhere.
static int UsPlaceLetter(SDL_Scancode scancode) {
    if (scancode < SDL_SCANCODE_A || scancode > SDL_SCANCODE_Z) {
        return 0;
    }
    int offset = scancode - SDL_SCANCODE_A;
    return SDL_GetScancodeFromKey(SDLK_a + offset) == SDL_SCANCODE_UNKNOWN ? 'A' + offset : 0;
}

int SdlVirtualKey(const SDL_Keysym& keysym) {
    SDL_Keycode key = keysym.sym;
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + (key - SDLK_F1);
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    for (const auto& named : kNamedKeys) {
        if (named.key == key) {
            return named.virtualKey;
        }
    }
    int letter = UsPlaceLetter(keysym.scancode);
    return letter ? letter : kSdlUnnamedKey;
}

// The SDL key a virtual-key code stands for, or SDLK_UNKNOWN.
static SDL_Keycode KeyOf(int virtualKey) {
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 12) {
        return SDLK_F1 + (virtualKey - VK_F1);
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return SDLK_a + (virtualKey - 'A');
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        return SDLK_0 + (virtualKey - '0');
    }
    for (const auto& named : kNamedKeys) {
        if (named.virtualKey == virtualKey) {
            return named.key;
        }
    }
    return SDLK_UNKNOWN;
}

// Down or up as of the last event pump (every PeekMessageA pumps).
std::int16_t GetAsyncKeyState(int virtualKey) {
    SDL_Keycode key = KeyOf(virtualKey);
    if (key == SDLK_UNKNOWN || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return 0;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN && key >= SDLK_a && key <= SDLK_z &&
        UsPlaceLetter((SDL_Scancode)(SDL_SCANCODE_A + (key - SDLK_a)))) {
        scancode = (SDL_Scancode)(SDL_SCANCODE_A + (key - SDLK_a));
    }
    if (scancode == SDL_SCANCODE_UNKNOWN || (int)scancode >= count || !state[scancode]) {
        return 0;
    }
    return (std::int16_t)0x8000;
}

// sdl_main.cpp -- the program's main() on the SDL port: hands over to
// WinMain and returns its result as the exit code.

#define SDL_MAIN_HANDLED // our own main(), no SDL_main
#include <SDL.h>

#include "platform/platform.h"

int main() {
    SDL_SetMainReady();
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}

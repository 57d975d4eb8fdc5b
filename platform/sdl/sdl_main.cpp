// sdl_main.cpp -- the program's main() on the SDL port: answers --help and
// --version without a window, otherwise hands over to WinMain and returns
// its result as the exit code.

#define SDL_MAIN_HANDLED // our own main(), no SDL_main
#include <SDL.h>

#include "platform/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    int answered = AnswerCommandLine(argc, argv);
    if (answered >= 0) {
        return answered;
    }
    SDL_SetMainReady();
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}

// bare_window.cpp -- the least a program can do to show the program's first
// frame: SDL video, one 1000 x 400 OpenGL window at the top-left corner with
// the program's buffers (8/8/8 colour, no alpha, 16-bit depth, double
// buffered), a context, then clear and swap. Start-up is timed against it
// (scripts/bench.sh), and the window tests compare the native windows it
// makes with the program's.
//
// Usage: veltmoor-bench-bare [FRAMES]   (default: until the window is closed)

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_opengl.h>

#include "gl_window.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    long frames = argc == 2 ? std::atol(argv[1]) : -1;
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = nullptr;
    SDL_Window* window = OpenGlWindow("bare window", 1000, 400, &context);
    if (!window) {
        return 1;
    }
    bool done = false;
    for (long frame = 0; !done && frame != frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            done = done || event.type == SDL_QUIT;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

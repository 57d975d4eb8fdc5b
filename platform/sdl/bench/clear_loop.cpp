// clear_loop.cpp -- the least a windowed frame loop can do: a 1000 x 400 SDL
// window with the program's GL buffers, and a loop that polls one event,
// clears and swaps, writing the pass rate into the title every 100 passes
// as the program does. It shows what the shell and the scene add on top.
//
// Usage: veltmoor-bench-clear [WIDTH HEIGHT]   (quit: close the window)

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_opengl.h>

#include "gl_window.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int width = argc == 3 ? std::atoi(argv[1]) : 1000;
    int height = argc == 3 ? std::atoi(argv[2]) : 400;
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "clear loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = nullptr;
    SDL_Window* window = OpenGlWindow("clear loop", width, height, &context);
    if (!window) {
        return 1;
    }
    glViewport(0, 0, width, height);

    const double frequency = (double)SDL_GetPerformanceFrequency();
    Uint64 previous = SDL_GetPerformanceCounter();
    int passes = 0;
    bool done = false;
    while (!done) {
        SDL_Event event;
        if (SDL_PollEvent(&event) &&
            (event.type == SDL_QUIT ||
             (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))) {
            done = true;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (++passes == 100) {
            Uint64 now = SDL_GetPerformanceCounter();
            char title[64];
            std::snprintf(title, sizeof title, "%0.1f",
                          100.0 * frequency / (double)(now - previous));
            SDL_SetWindowTitle(window, title);
            previous = now;
            passes = 0;
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// gl_window.h -- the SDL OpenGL window the minimal comparison programs open:
// the program's buffers (8/8/8 colour, no alpha, 16-bit depth, double
// buffered, compatibility profile) at the top-left corner, with its context
// current. Header only: each program stays one file of SDL calls.
#pragma once

#include <SDL.h>

#include <cstdio>

// The window, or null after saying why on standard error (prefixed with
// `who`). SDL video must have been started.
inline SDL_Window* OpenGlWindow(const char* who, int width, int height, SDL_GLContext* context) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window =
        SDL_CreateWindow(who, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    *context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!*context) {
        std::fprintf(stderr, "%s: %s\n", who, SDL_GetError());
        if (window) {
            SDL_DestroyWindow(window);
        }
        return nullptr;
    }
    return window;
}

// gl_error_probe.cpp -- preloaded into the real program by the end-to-end
// test: around every buffer swap it collects OpenGL errors, and every 100
// swaps and at exit it writes "<swaps> <errors> <first error>" to the file
// $VELTMOOR_GL_PROBE_OUT.
// The program itself never asks OpenGL for errors.

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

#include <GL/gl.h>

static long swaps;
static long errors;
static GLenum firstError = GL_NO_ERROR;

// Every error raised since the last swap (the queue may hold several).
static void CollectErrors() {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (errors++ == 0) {
            firstError = error;
        }
    }
}

static void WriteResult();

extern "C" void SDL_GL_SwapWindow(void* window) {
    static auto forward = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    CollectErrors();
    forward(window);
    if (++swaps % 100 == 0) {
        WriteResult();
    }
}

__attribute__((destructor)) static void WriteResult() {
    // Helpers that inherit the preload (a sanitizer's symbolizer) never swap.
    const char* path = std::getenv("VELTMOOR_GL_PROBE_OUT");
    if (!path || swaps == 0) {
        return;
    }
    if (std::FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "%ld %ld 0x%x\n", swaps, errors, firstError);
        std::fclose(out);
    }
}

// first_frame_probe.cpp -- preloaded into the real program by the Wayland
// tests: at the first buffer swap it writes "<viewport width> <viewport
// height> <drawable width> <drawable height> <window width> <window height>"
// to the file $VELTMOOR_FRAME_PROBE_OUT, so a test can tell whether the
// first frame already covered the whole drawable of a scaled window.

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

#include <GL/gl.h>

// The two SDL calls the probe asks, declared by their C signatures.
extern "C" void SDL_GL_GetDrawableSize(void* window, int* width, int* height);
extern "C" void SDL_GetWindowSize(void* window, int* width, int* height);

static bool written;

extern "C" void SDL_GL_SwapWindow(void* window) {
    static auto forward = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const char* path = std::getenv("VELTMOOR_FRAME_PROBE_OUT");
    if (!written && path) {
        written = true;
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        if (std::FILE* out = std::fopen(path, "w")) {
            std::fprintf(out, "%d %d %d %d %d %d\n", viewport[2], viewport[3], drawableWidth,
                         drawableHeight, windowWidth, windowHeight);
            std::fclose(out);
        }
    }
    forward(window);
}

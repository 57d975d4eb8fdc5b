// driver_stdio.cpp -- the driver for a real window system: each request is
// written to standard output as "? REQUEST" and the program blocks until
// the outside driver (conformance_test.py) answers "ok" or "no" on
// standard input. Case output goes to standard output too, between requests.
// The context's buffers come from OpenGL itself (Mesa, or Windows's opengl32).

#include <cstdio>
#include <cstring>

#include "platform/platform.h" // before GL/gl.h, which needs Windows's names there
#include "tests/conformance/conformance.h"

#include <GL/gl.h>

bool Ask(const std::string& request) {
    std::printf("? %s\n", request.c_str());
    std::fflush(stdout);
    char answer[64];
    if (!std::fgets(answer, sizeof answer, stdin)) {
        return false;
    }
    return std::strncmp(answer, "ok", 2) == 0;
}

bool CurrentContextBits(ContextBits* bits) {
    const GLenum names[] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS};
    int* into[] = {&bits->red, &bits->green, &bits->blue, &bits->alpha, &bits->depth};
    for (int i = 0; i < 5; ++i) {
        GLint value = 0;
        glGetIntegerv(names[i], &value);
        *into[i] = value;
    }
    return glGetError() == GL_NO_ERROR;
}

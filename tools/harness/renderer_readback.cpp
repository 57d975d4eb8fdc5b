// renderer_readback.cpp -- the three calls the frame harness makes beyond
// the program's own (glFinish, glPixelStorei, glReadPixels), answered by
// the renderer when the harness is built on it.

#include <GL/gl.h>

#include "renderer/renderer.h"

extern "C" {

void glFinish() {
    RendererFinish();
}

// The renderer always packs rows tightly, as the harness asks.
void glPixelStorei(GLenum, GLint) {}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum, GLenum, void* pixels) {
    RendererReadPixels(x, y, width, height, static_cast<unsigned char*>(pixels));
}

} // extern "C"

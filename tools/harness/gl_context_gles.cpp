// gl_context_gles.cpp -- the headless context is OpenGL ES 3, for the
// renderer, which is started on it at once.

#include "renderer/renderer.h"
#include "tools/harness/gl_context.h"

#include <cstdlib>

void MakeHeadlessContext(int width, int height) {
    MakeHeadlessContextFor(HeadlessApi::kGles3, width, height);
    if (!RendererStart()) {
        std::abort();
    }
}

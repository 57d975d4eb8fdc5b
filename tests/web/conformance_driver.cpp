// conformance_driver.cpp -- the conformance suite's driver in the browser:
// each request goes to the page (tests/web/conformance_page.js), which
// hands it to the test driving the browser (web_test.js, case conformance)
// and waits for its answer; the program waits meanwhile, reading no
// messages, while the page's events still come in. The context's buffers
// are WebGL's own figures.

#include <GL/gl.h>
#include <emscripten.h>

#include "tests/conformance/conformance.h"

// WebGL's own glGetIntegerv, below the renderer's (which answers fewer names).
extern "C" void emscripten_glGetIntegerv(GLenum name, GLint* value);

EM_ASYNC_JS(int, AskPage, (const char* request),
            { return await Module.veltmoorAsk(UTF8ToString(request)); });

bool Ask(const std::string& request) {
    return AskPage(request.c_str()) != 0;
}

bool CurrentContextBits(ContextBits* bits) {
    const GLenum names[] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS};
    int* into[] = {&bits->red, &bits->green, &bits->blue, &bits->alpha, &bits->depth};
    for (int i = 0; i < 5; ++i) {
        GLint value = 0;
        emscripten_glGetIntegerv(names[i], &value);
        *into[i] = value;
    }
    return true;
}

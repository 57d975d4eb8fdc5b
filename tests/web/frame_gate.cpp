// frame_gate.cpp -- the test build's pace (in place of
// platform/web/pace.cpp): frames follow the page's animation frames as
// in the shipped build, and besides, the page learns how many frames were
// shown and which OpenGL errors the renderer and WebGL reported after each;
// with ?frame=N in the page's address the program holds after frame N is
// shown, until the page calls veltmoorRelease() (tests/web/frame_gate.js).
// The shipped page has none of this.

#include <emscripten.h>

#include <GL/gl.h>

#include "platform/web/port.h"

extern "C" GLenum emscripten_glGetError();

EM_ASYNC_JS(void, GateFrame, (int rendererError, int webglError),
            { await Module.veltmoorGateFrame(rendererError, webglError); });

void WebFrameDone() {
    GLenum rendererError = glGetError();
    GLenum webglError = emscripten_glGetError();
    GateFrame((int)rendererError, (int)webglError);
}

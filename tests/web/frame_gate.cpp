// frame_gate.cpp -- the test build's pace (in place of
// platform/web/web_pace.cpp): frames follow the page's animation frames as
// in the shipped build, and besides, the page learns how many frames were
// shown and which OpenGL errors the renderer and WebGL reported after each;
// with ?frame=N in the page's address the program holds after frame N is
// shown, until the page calls veltmoorRelease(). The shipped page has none
// of this.

#include <emscripten.h>

#include <GL/gl.h>

#include "platform/web/web_port.h"

extern "C" GLenum emscripten_glGetError();

// Counts the frame and its errors, waits for the page to show it, and holds
// there when it is the frame asked for.
EM_ASYNC_JS(void, GateFrame, (int rendererError, int webglError), {
    var gate = Module.veltmoorGate;
    if (!gate) {
        var asked = new URLSearchParams(location.search).get('frame');
        gate = Module.veltmoorGate = {frames : 0, errors : [], holdAt : asked ? Number(asked) : 0};
        window.veltmoorGate = gate;
    }
    gate.frames++;
    if (rendererError || webglError) {
        gate.errors.push({frame : gate.frames, renderer : rendererError, webgl : webglError});
    }
    await Module.veltmoorNextFrame();
    if (gate.frames == = gate.holdAt) {
        await new Promise(function(resolve) {
            window.veltmoorRelease = resolve;
            gate.held = gate.frames;
        });
        gate.held = 0;
    }
});

void WebFrameDone() {
    GLenum rendererError = glGetError();
    GLenum webglError = emscripten_glGetError();
    GateFrame((int)rendererError, (int)webglError);
}

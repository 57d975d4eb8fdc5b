// mesa_frame.cpp -- the program's frame on Mesa's own fixed-function
// pipeline, as a module that the renderer benchmark opens beside the
// renderer: its scene, libGL and libGLU stay inside it (RTLD_DEEPBIND).

#include <climits>
#include <unistd.h>

#include <EGL/egl.h>
#include <GL/gl.h>

#include "scene/scene.h"
#include "shell/window.h"
#include "tools/harness/gl_context.h"

static EGLDisplay display;
static EGLSurface drawSurface, readSurface;
static EGLContext context;

extern "C" {

// Its own desktop context, the projection and the scene; 1 on success.
int MesaFrameStart(const char* imageFolder, int width, int height) {
    MakeHeadlessContext(width, height);
    display = eglGetCurrentDisplay();
    drawSurface = eglGetCurrentSurface(EGL_DRAW);
    readSurface = eglGetCurrentSurface(EGL_READ);
    context = eglGetCurrentContext();
    ResizeViewport(width, height);
    char previous[PATH_MAX];
    if (!getcwd(previous, sizeof previous) || chdir(imageFolder) != 0) {
        return 0;
    }
    int result = SetupScene();
    return chdir(previous) == 0 && result;
}

// Makes the module's context current again.
void MesaFrameMakeCurrent() {
    eglMakeCurrent(display, drawSurface, readSurface, context);
}

// One frame, finished.
void MesaFrameDraw() {
    RenderFrame();
    glFinish();
}

} // extern "C"

// gl_context.cpp -- a headless context on EGL with Mesa's surfaceless
// platform: desktop OpenGL (compatibility profile) or OpenGL ES 3.

#include "tools/harness/gl_context.h"

#include <cstdio>
#include <cstdlib>

#include <EGL/egl.h>
#include <EGL/eglext.h>

// Makes one off-screen GL context, keeps it current for the callers and tears it down again.
// MakeHeadlessContextFor takes the EGL steps in the order they depend on each other: display,
// config, pbuffer, API, context, make current. The handles live in these static variables, and
// context also serves as the sign that a context exists, which both creation and teardown test
// first. A step that fails ends the process through Fail, so callers get no error to handle.
static EGLDisplay display = EGL_NO_DISPLAY;
static EGLSurface surface = EGL_NO_SURFACE;
static EGLContext context = EGL_NO_CONTEXT;
static int contextDepthBits = 0;

static void Fail(const char* what) {
    std::fprintf(stderr, "headless GL context: %s (EGL error 0x%x)\n", what, eglGetError());
    std::abort();
}

void MakeHeadlessContextFor(HeadlessApi api, int width, int height) {
    // A second call keeps the existing context, even when it asks for another API or size.
    if (context != EGL_NO_CONTEXT) {
        return;
    }
    auto getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay) {
        Fail("eglGetPlatformDisplayEXT is missing");
    }
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        Fail("no surfaceless display");
    }
    // The list holds name and value pairs up to EGL_NONE. Colour and depth sizes are minimums, so
    // the chosen config may have more than 16 depth bits.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       api == HeadlessApi::kGles3 ? EGL_OPENGL_ES3_BIT
                                                                  : EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       16,
                                       EGL_STENCIL_SIZE,
                                       0,
                                       EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be tested as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        Fail("no RGBA8 / depth-16 pbuffer config");
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        Fail("cannot make the pbuffer");
    }
    if (api == HeadlessApi::kGles3) {
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            Fail("no OpenGL ES");
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT) {
            Fail("cannot make an OpenGL ES 3 context");
        }
    } else {
        // eglCreateContext makes a context for the API bound at that moment, and EGL starts out
        // bound to OpenGL ES, so desktop GL must be bound first.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            Fail("no desktop OpenGL");
        }
        // The compatibility profile keeps the fixed-function calls that a core profile drops.
        const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                            EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT) {
            Fail("cannot make a compatibility context");
        }
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        Fail("cannot make the context current");
    }
    EGLint depthBits = 0;
    eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &depthBits);
    contextDepthBits = depthBits;
}

int HeadlessDepthBits() {
    return contextDepthBits;
}

void DestroyHeadlessContext() {
    if (context == EGL_NO_CONTEXT) {
        return;
    }
    // A context that is still current would only be marked for deletion, so it is released before
    // it is destroyed.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    eglTerminate(display);
    // Resetting the handles lets a later call build a new context; contextDepthBits keeps its last
    // value.
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
    display = EGL_NO_DISPLAY;
}

// web_context.cpp -- the web port's device context, pixel format and
// rendering context, and the buffer swap.
//
// Models of Win32 and WGL: one device context per window; one pixel format,
// number 1, offered for RGBA requests of 16, 24 or 32 colour bits; a
// rendering context is a WebGL 2 context on the canvas with the buffers of
// the format's request (depth, stencil, alpha as asked; no multisampling);
// one context current at a time; SwapBuffers shows the frame drawn and
// leaves it in the back buffer, as a desktop swap by copy does.
// DescribePixelFormat tells the buffers of the current context (WebGL's
// own figures), else those the request asked for (8 bits a colour, 24 of
// depth, 8 of stencil, as WebGL usually gives; no shifts: WebGL does
// not tell the layout); wglGetProcAddress offers no
// extension (the page sets the pace of the frames, so no swap control).
// Not modelled: more formats to choose from, sharing
// between contexts, a depth buffer of exactly 16 bits (WebGL gives at least
// the bits asked for, usually 24), single buffering: the page always shows
// whole frames.

#include <GL/gl.h>

#include "platform/web/web_port.h"
#include "renderer/renderer.h"

// WebGL's own glGetIntegerv, below the renderer's.
extern "C" void emscripten_glGetIntegerv(GLenum name, GLint* value);

HDC GetDC(HWND handle) {
    HWND__* window = WebWindowOf(handle);
    return window ? &window->device : nullptr;
}

static HWND__* WindowOfDevice(HDC device) {
    return web.windowLive && device == &web.window.device ? &web.window : nullptr;
}

int ReleaseDC(HWND handle, HDC device) {
    HWND__* window = WebWindowOf(handle);
    return window && device == &window->device ? 1 : 0;
}

// Whether the request is one WebGL can give.
static bool CanMeet(const PIXELFORMATDESCRIPTOR* request) {
    return request && request->nSize == sizeof(PIXELFORMATDESCRIPTOR) && request->nVersion == 1 &&
           (request->dwFlags & PFD_DRAW_TO_WINDOW) && (request->dwFlags & PFD_SUPPORT_OPENGL) &&
           request->iPixelType == PFD_TYPE_RGBA && request->iLayerType == PFD_MAIN_PLANE &&
           request->cAuxBuffers == 0 && request->cAccumBits == 0 &&
           (request->cColorBits == 16 || request->cColorBits == 24 || request->cColorBits == 32);
}

// The buffers of the request, kept for the contexts made on the device.
static PIXELFORMATDESCRIPTOR chosen;

int ChoosePixelFormat(HDC device, const PIXELFORMATDESCRIPTOR* request) {
    return WindowOfDevice(device) && CanMeet(request) ? 1 : 0;
}

// Fixes the device's format, once.
BOOL SetPixelFormat(HDC device, int format, const PIXELFORMATDESCRIPTOR* request) {
    HWND__* window = WindowOfDevice(device);
    if (!window || window->device.format != 0 || format != 1 || !CanMeet(request)) {
        return FALSE;
    }
    chosen = *request;
    window->device.format = format;
    return TRUE;
}

int GetPixelFormat(HDC device) {
    HWND__* window = WindowOfDevice(device);
    return window ? window->device.format : 0;
}

// One WebGL figure of the current context's buffers.
static BYTE Bits(GLenum name) {
    GLint value = 0;
    emscripten_glGetIntegerv(name, &value);
    return (BYTE)value;
}

int DescribePixelFormat(HDC device, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description) {
    if (!WindowOfDevice(device)) {
        return 0;
    }
    if (!description) {
        return 1;
    }
    if (format != 1 || bytes < sizeof(PIXELFORMATDESCRIPTOR)) {
        return 0;
    }
    PIXELFORMATDESCRIPTOR got = {};
    got.nSize = sizeof got;
    got.nVersion = 1;
    got.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    got.iPixelType = PFD_TYPE_RGBA;
    got.iLayerType = PFD_MAIN_PLANE;
    bool current = web.context && emscripten_webgl_get_current_context() == web.context;
    got.cRedBits = current ? Bits(GL_RED_BITS) : 8;
    got.cGreenBits = current ? Bits(GL_GREEN_BITS) : 8;
    got.cBlueBits = current ? Bits(GL_BLUE_BITS) : 8;
    got.cAlphaBits = current ? Bits(GL_ALPHA_BITS) : (chosen.cAlphaBits ? 8 : 0);
    got.cDepthBits = current ? Bits(GL_DEPTH_BITS) : (chosen.cDepthBits ? 24 : 0);
    got.cStencilBits = current ? Bits(GL_STENCIL_BITS) : (chosen.cStencilBits ? 8 : 0);
    got.cColorBits = (BYTE)(got.cRedBits + got.cGreenBits + got.cBlueBits);
    *description = got;
    return 1;
}

// Shows the frame: the page composes the canvas once the program hands it
// control, which it does here until the next animation frame.
BOOL SwapBuffers(HDC device) {
    if (!WindowOfDevice(device) || !web.context) {
        return FALSE;
    }
    RendererFlush();
    WebFrameDone();
    web.yieldedSinceLastPeek = true;
    return TRUE;
}

// A WebGL 2 context on the canvas; null when the page gives none. The
// context current before stays current. The port holds one context.
HGLRC wglCreateContext(HDC device) {
    HWND__* window = WindowOfDevice(device);
    if (!window || window->device.format == 0 || web.context) {
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = chosen.cAlphaBits > 0;
    attributes.depth = chosen.cDepthBits > 0;
    attributes.stencil = chosen.cStencilBits > 0;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    // The program clears only depth and blends its wire frames over what the
    // buffer holds: without this WebGL clears the buffer after each frame
    // shown, and lines blended over black leave holes behind their depth.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    web.context = emscripten_webgl_create_context("#canvas", &attributes);
    if (web.context <= 0) {
        web.context = 0;
        return nullptr;
    }
    return reinterpret_cast<HGLRC>(web.context);
}

// With no context, leaves none current (the device is then not looked at).
BOOL wglMakeCurrent(HDC device, HGLRC context) {
    if (!context) {
        return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS ? TRUE : FALSE;
    }
    if (!WindowOfDevice(device) || reinterpret_cast<HGLRC>(web.context) != context) {
        return FALSE;
    }
    return emscripten_webgl_make_context_current(web.context) == EMSCRIPTEN_RESULT_SUCCESS ? TRUE
                                                                                           : FALSE;
}

// Deleting the current context leaves none current; the canvas keeps what
// it shows.
BOOL wglDeleteContext(HGLRC context) {
    if (!context || reinterpret_cast<HGLRC>(web.context) != context) {
        return FALSE;
    }
    emscripten_webgl_destroy_context(web.context);
    web.context = 0;
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR) {
    return nullptr;
}

// context.cpp -- the web port's device context, pixel format and
// rendering context, and the buffer swap.
//
// Models of Win32 and WGL: one device context per window; one pixel format,
// number 1, offered for RGBA requests of 16, 24 or 32 colour bits; a
// rendering context is a WebGL 2 context on the canvas with the buffers of
// the format's request (depth, stencil, alpha as asked; no multisampling);
// one context current at a time; SwapBuffers shows the frame drawn and
// leaves it in the back buffer, as a desktop swap by copy does.
// The back buffer is the port's own framebuffer with the depth bits asked
// (16 or 24, a stencil of 8 with depth 24), drawn into while the context is
// current and copied onto the canvas at each swap: WebGL's own gives at
// least the bits asked, and the program's wire frames, blended lines that
// write depth, come out otherwise than on the desktop's 16 bits.
// DescribePixelFormat tells the buffers of the current context (WebGL's
// own figures), else those the request asked for (8 bits a colour, the
// back buffer's depth, 8 of stencil; no shifts: WebGL does not tell the
// layout); wglGetProcAddress offers no extension (the page sets the pace
// of the frames, so no swap control). Not modelled: more formats to choose
// from, sharing between contexts, more than 24 bits of depth, single
// buffering: the page always shows whole frames.

#include <GL/gl.h>

#include "platform/web/port.h"
#include "renderer/renderer.h"

// WebGL's own calls, below the renderer's.
extern "C" {
void emscripten_glGetIntegerv(GLenum name, GLint* value);
void emscripten_glGenFramebuffers(GLsizei count, GLuint* names);
void emscripten_glDeleteFramebuffers(GLsizei count, const GLuint* names);
void emscripten_glBindFramebuffer(GLenum target, GLuint name);
void emscripten_glGenRenderbuffers(GLsizei count, GLuint* names);
void emscripten_glDeleteRenderbuffers(GLsizei count, const GLuint* names);
void emscripten_glBindRenderbuffer(GLenum target, GLuint name);
void emscripten_glRenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height);
void emscripten_glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum bufferTarget,
                                          GLuint name);
void emscripten_glBlitFramebuffer(GLint x0, GLint y0, GLint x1, GLint y1, GLint toX0, GLint toY0,
                                  GLint toX1, GLint toY1, GLbitfield mask, GLenum filter);
}

// OpenGL ES 3's names for the back buffer's framebuffer.
enum : GLenum {
    kFramebuffer = 0x8D40,
    kReadFramebuffer = 0x8CA8,
    kDrawFramebuffer = 0x8CA9,
    kRenderbuffer = 0x8D41,
    kColorAttachment0 = 0x8CE0,
    kDepthAttachment = 0x8D00,
    kDepthStencilAttachment = 0x821A,
    kRgba8 = 0x8058,
    kDepth16 = 0x81A5,
    kDepth24 = 0x81A6,
    kDepth24Stencil8 = 0x88F0,
};

HDC GetDC(HWND handle) {
    HWND__* window = WindowOf(handle);
    return window ? &window->device : nullptr;
}

int ReleaseDC(HWND handle, HDC device) {
    HWND__* window = WindowOf(handle);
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

int ChoosePixelFormat(HDC device, const PIXELFORMATDESCRIPTOR* request) {
    return DeviceWindow(device) && CanMeet(request) ? 1 : 0;
}

// Fixes the device's format, once.
BOOL SetPixelFormat(HDC device, int format, const PIXELFORMATDESCRIPTOR* request) {
    HWND__* window = DeviceWindow(device);
    if (!window || window->device.format != 0 || format != 1 || !CanMeet(request)) {
        return FALSE;
    }
    port.request = *request;
    window->device.format = format;
    return TRUE;
}

int GetPixelFormat(HDC device) {
    HWND__* window = DeviceWindow(device);
    return window ? window->device.format : 0;
}

// The back buffer's depth bits for a request: 16 when asked for 16 or
// fewer without stencil, else 24 (0 without depth or stencil).
static int DepthBitsOf(const PIXELFORMATDESCRIPTOR& request) {
    if (request.cStencilBits > 0) {
        return 24;
    }
    return request.cDepthBits == 0 ? 0 : request.cDepthBits <= 16 ? 16 : 24;
}

// One WebGL figure of the current context's buffers.
static BYTE Bits(GLenum name) {
    GLint value = 0;
    emscripten_glGetIntegerv(name, &value);
    return (BYTE)value;
}

int DescribePixelFormat(HDC device, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description) {
    if (!DeviceWindow(device)) {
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
    bool current = port.context && emscripten_webgl_get_current_context() == port.context;
    got.cRedBits = current ? Bits(GL_RED_BITS) : 8;
    got.cGreenBits = current ? Bits(GL_GREEN_BITS) : 8;
    got.cBlueBits = current ? Bits(GL_BLUE_BITS) : 8;
    got.cAlphaBits = current ? Bits(GL_ALPHA_BITS) : (port.request.cAlphaBits ? 8 : 0);
    got.cDepthBits = current ? Bits(GL_DEPTH_BITS) : (BYTE)DepthBitsOf(port.request);
    got.cStencilBits = current ? Bits(GL_STENCIL_BITS) : (port.request.cStencilBits ? 8 : 0);
    got.cColorBits = (BYTE)(got.cRedBits + got.cGreenBits + got.cBlueBits);
    *description = got;
    return 1;
}

// Makes the back buffer for the drawable's present size and binds it.
static void MakeBackBuffer() {
    const bool stencil = port.request.cStencilBits > 0;
    port.back.width = port.drawableWidth > 0 ? port.drawableWidth : 1;
    port.back.height = port.drawableHeight > 0 ? port.drawableHeight : 1;
    emscripten_glGenFramebuffers(1, &port.back.framebuffer);
    emscripten_glBindFramebuffer(kFramebuffer, port.back.framebuffer);
    emscripten_glGenRenderbuffers(1, &port.back.color);
    emscripten_glBindRenderbuffer(kRenderbuffer, port.back.color);
    emscripten_glRenderbufferStorage(kRenderbuffer, kRgba8, port.back.width, port.back.height);
    emscripten_glFramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer,
                                         port.back.color);
    if (DepthBitsOf(port.request) > 0) {
        GLenum format = stencil                           ? kDepth24Stencil8
                        : DepthBitsOf(port.request) == 16 ? kDepth16
                                                          : kDepth24;
        emscripten_glGenRenderbuffers(1, &port.back.depth);
        emscripten_glBindRenderbuffer(kRenderbuffer, port.back.depth);
        emscripten_glRenderbufferStorage(kRenderbuffer, format, port.back.width, port.back.height);
        emscripten_glFramebufferRenderbuffer(kFramebuffer,
                                             stencil ? kDepthStencilAttachment : kDepthAttachment,
                                             kRenderbuffer, port.back.depth);
    }
    emscripten_glBindRenderbuffer(kRenderbuffer, 0);
}

// Deletes the back buffer (the context must be current).
static void DeleteBackBuffer() {
    emscripten_glBindFramebuffer(kFramebuffer, 0);
    emscripten_glDeleteFramebuffers(1, &port.back.framebuffer);
    emscripten_glDeleteRenderbuffers(1, &port.back.color);
    emscripten_glDeleteRenderbuffers(1, &port.back.depth);
    port.back = {};
}

void WebFitBackBuffer() {
    if (port.back.framebuffer && emscripten_webgl_get_current_context() == port.context &&
        (port.back.width != port.drawableWidth || port.back.height != port.drawableHeight)) {
        DeleteBackBuffer();
        MakeBackBuffer();
    }
}

// Shows the frame: the back buffer copied onto the canvas, which the page
// composes once the program hands it control, as it does here until the
// next animation frame. A back buffer of another size than the drawable's
// is made anew after the copy, as a resized window's is.
BOOL SwapBuffers(HDC device) {
    if (!DeviceWindow(device) || !port.context) {
        return FALSE;
    }
    RendererFlush();
    if (port.back.framebuffer && emscripten_webgl_get_current_context() == port.context) {
        emscripten_glBindFramebuffer(kReadFramebuffer, port.back.framebuffer);
        emscripten_glBindFramebuffer(kDrawFramebuffer, 0);
        emscripten_glBlitFramebuffer(0, 0, port.back.width, port.back.height, 0, 0, port.back.width,
                                     port.back.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        emscripten_glBindFramebuffer(kFramebuffer, port.back.framebuffer);
        WebFitBackBuffer();
    }
    WebFrameDone();
    port.yieldedSinceLastPeek = true;
    return TRUE;
}

// A WebGL 2 context on the canvas; null when the page gives none. The
// context current before stays current. The port holds one context.
HGLRC wglCreateContext(HDC device) {
    HWND__* window = DeviceWindow(device);
    if (!window || window->device.format == 0 || port.context) {
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The canvas only receives the back buffer's frames (see MakeBackBuffer).
    attributes.alpha = port.request.cAlphaBits > 0;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer needs nothing beyond WebGL 2: asking for every extension
    // the browser has costs the start tens of milliseconds.
    attributes.enableExtensionsByDefault = EM_FALSE;
    port.context = emscripten_webgl_create_context("#canvas", &attributes);
    if (port.context <= 0) {
        port.context = 0;
        return nullptr;
    }
    // The loop's first pass draws without handing the page a turn first:
    // the page has had its turns while the program loaded.
    port.yieldedSinceLastPeek = true;
    return reinterpret_cast<HGLRC>(port.context);
}

// With no context, leaves none current (the device is then not looked at).
BOOL wglMakeCurrent(HDC device, HGLRC context) {
    if (!context) {
        return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS ? TRUE : FALSE;
    }
    if (!DeviceWindow(device) || reinterpret_cast<HGLRC>(port.context) != context) {
        return FALSE;
    }
    if (emscripten_webgl_make_context_current(port.context) != EMSCRIPTEN_RESULT_SUCCESS) {
        return FALSE;
    }
    if (!port.back.framebuffer) {
        MakeBackBuffer();
    }
    return TRUE;
}

// Deleting the current context leaves none current; the canvas keeps what
// it shows.
BOOL wglDeleteContext(HGLRC context) {
    if (!context || reinterpret_cast<HGLRC>(port.context) != context) {
        return FALSE;
    }
    if (emscripten_webgl_get_current_context() == port.context) {
        DeleteBackBuffer();
    }
    port.back = {};
    emscripten_webgl_destroy_context(port.context);
    port.context = 0;
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR) {
    return nullptr;
}

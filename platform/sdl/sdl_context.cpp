// sdl_context.cpp -- the SDL port's device context, pixel format and
// rendering context, and the buffer swap.
//
// SDL on X11 fixes a window's visual, and so its buffers, when the native
// window is made. So the first ChoosePixelFormat on a device turns the request
// into SDL_GL_* attributes and makes the window's one native window from
// them: that it can be made is the proof that the display offers such a
// format, and SetPixelFormat then only fixes the format. OpenGL is loaded by
// that first choice and stays loaded until the class is unregistered.

#include "platform/sdl/sdl_port.h"

HDC GetDC(HWND handle) {
    PlatformWindow* window = SdlWindowOf(handle);
    return window ? &window->device : nullptr;
}

// The window record of a device handle, or null when it is not a live one.
static PlatformWindow* WindowOfDevice(HDC device) {
    PlatformWindow* window = SdlOnlyWindow();
    return window && device == &window->device ? window : nullptr;
}

int ReleaseDC(HWND handle, HDC device) {
    PlatformWindow* window = SdlWindowOf(handle);
    return window && device == &window->device ? 1 : 0;
}

// Colour bits per channel for a colour depth: red, green, blue. The depth
// counts no alpha (cAlphaBits asks for that), so 32 and 24 are both 8/8/8.
struct ChannelBits {
    int red, green, blue;
};
static bool ChannelsFor(int colorBits, ChannelBits* bits) {
    switch (colorBits) {
    case 32:
    case 24:
        *bits = {8, 8, 8};
        return true;
    case 16:
        *bits = {5, 6, 5};
        return true;
    }
    return false;
}

// Whether the request is one this port can turn into GL attributes.
static bool CanMeet(const PIXELFORMATDESCRIPTOR* request) {
    ChannelBits bits = {};
    return request && request->nSize == sizeof(PIXELFORMATDESCRIPTOR) && request->nVersion == 1 &&
           (request->dwFlags & PFD_DRAW_TO_WINDOW) && (request->dwFlags & PFD_SUPPORT_OPENGL) &&
           request->iPixelType == PFD_TYPE_RGBA && request->iLayerType == PFD_MAIN_PLANE &&
           request->cAuxBuffers == 0 && ChannelsFor(request->cColorBits, &bits);
}

// Turns the request into SDL's GL attributes for the next GL window made.
// SDL takes each size as a minimum, so the window gets the closest format
// that has at least the buffers asked for.
static void SetGlAttributes(const PIXELFORMATDESCRIPTOR* request) {
    ChannelBits bits = {};
    ChannelsFor(request->cColorBits, &bits);
    // Also drops any forced GL version, so the driver gives its newest.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request->cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request->cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request->cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, request->cAccumRedBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, request->cAccumGreenBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, request->cAccumBlueBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, request->cAccumAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request->dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

static bool glLoaded; // by this port, once; SDL counts the loads of its GL windows

void SdlUnloadGl() {
    if (glLoaded) {
        SDL_GL_UnloadLibrary();
        glLoaded = false;
    }
}

// Makes the window's native window with the buffers of the request; false
// when OpenGL does not load (on X11 the server must have GLX) or the display
// has no matching visual (X11) or EGL configuration (Wayland).
static bool MakeGlWindow(PlatformWindow* window, const PIXELFORMATDESCRIPTOR* request) {
    if (!glLoaded && SDL_GL_LoadLibrary(nullptr) != 0) {
        return false;
    }
    glLoaded = true;
    SetGlAttributes(request);
    return SdlMakeNativeWindow(window);
}

// The port offers one format, number 1. The first choice on a device makes
// the native window from the request, so the format is the closest one to
// it; once the window exists, every request the port can meet gets that
// format. 0 when the request cannot be met or the display has no such format.
int ChoosePixelFormat(HDC device, const PIXELFORMATDESCRIPTOR* request) {
    PlatformWindow* window = WindowOfDevice(device);
    if (!window || !CanMeet(request)) {
        return 0;
    }
    return window->sdl || MakeGlWindow(window, request) ? 1 : 0;
}

// Fixes the device's format, once. Without a choice before it, the native
// window is made here, from this request.
BOOL SetPixelFormat(HDC device, int format, const PIXELFORMATDESCRIPTOR* request) {
    PlatformWindow* window = WindowOfDevice(device);
    if (!window || window->device.format != 0 || format != 1 || !CanMeet(request)) {
        return FALSE;
    }
    if (!window->sdl && !MakeGlWindow(window, request)) {
        return FALSE;
    }
    window->device.format = format;
    return TRUE;
}

// SDL swaps the window's buffers whether or not its context is current.
BOOL SwapBuffers(HDC device) {
    PlatformWindow* window = WindowOfDevice(device);
    if (!window || !window->sdl) {
        return FALSE;
    }
    SDL_GL_SwapWindow(window->sdl);
    return TRUE;
}

// A new context on the device's window; the context current before (if any)
// stays current, as SDL would otherwise make the new one current.
HGLRC wglCreateContext(HDC device) {
    PlatformWindow* window = WindowOfDevice(device);
    if (!window || !window->sdl || window->device.format == 0) {
        return nullptr;
    }
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
    if (!context) {
        return nullptr;
    }
    SDL_GL_MakeCurrent(previous ? previousWindow : nullptr, previous);
    return reinterpret_cast<HGLRC>(context);
}

// With no context, leaves none current (the device is then not looked at).
BOOL wglMakeCurrent(HDC device, HGLRC context) {
    if (!context) {
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0 ? TRUE : FALSE;
    }
    PlatformWindow* window = WindowOfDevice(device);
    if (!window || !window->sdl) {
        return FALSE;
    }
    return SDL_GL_MakeCurrent(window->sdl, reinterpret_cast<SDL_GLContext>(context)) == 0 ? TRUE
                                                                                          : FALSE;
}

// Deleting the current context leaves none current.
BOOL wglDeleteContext(HGLRC context) {
    if (!context) {
        return FALSE;
    }
    SDL_GL_DeleteContext(reinterpret_cast<SDL_GLContext>(context));
    return TRUE;
}

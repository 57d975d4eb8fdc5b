// context.cpp -- the SDL port's device context, pixel format and
// rendering context, and the buffer swap.
//
// SDL on X11 fixes a window's visual, and so its buffers, when the native
// window is made. So the first ChoosePixelFormat on a device turns the request
// into SDL_GL_* attributes and makes the window's one native window from
// them: that it can be made is the proof that the display offers such a
// format, and SetPixelFormat then only fixes the format. OpenGL is loaded by
// that first choice and stays loaded until the class is unregistered.
//
// Models of Win32 and WGL: the window's own device context (CS_OWNDC, so
// ReleaseDC changes nothing); ChoosePixelFormat giving the closest format
// with at least the buffers asked for; a pixel format set once per device;
// wglCreateContext leaving the current context as it was; wglMakeCurrent
// with no context; SwapBuffers; GetPixelFormat; DescribePixelFormat of the
// one format, number 1, with the buffers the current context has; the
// wglSwapIntervalEXT and wglGetSwapIntervalEXT extension through
// wglGetProcAddress (SDL sets and tells the swap interval), other names the
// driver's own functions. Does not model:
// enumerating formats; colour depths other than 16, 24 and 32 bits, overlay
// planes or auxiliary buffers; shared contexts.

#include <cstring>

#include "platform/sdl/port.h"

HDC GetDC(HWND handle) {
    HWND__* window = WindowOf(handle);
    return window ? &window->device : nullptr;
}

int ReleaseDC(HWND handle, HDC device) {
    HWND__* window = WindowOf(handle);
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

// Makes the window's native window with the buffers of the request; false
// when OpenGL does not load (on X11 the server must have GLX) or the display
// has no matching visual (X11) or EGL configuration (Wayland).
static bool MakeGlWindow(HWND__* window, const PIXELFORMATDESCRIPTOR* request) {
    if (!port.glLoaded && SDL_GL_LoadLibrary(nullptr) != 0) {
        return false;
    }
    port.glLoaded = true;
    SetGlAttributes(request);
    return SdlMakeNativeWindow(window);
}

// The port offers one format, number 1. The first choice on a device makes
// the native window from the request, so the format is the closest one to
// it; once the window exists, every request the port can meet gets that
// format. 0 when the request cannot be met or the display has no such format.
int ChoosePixelFormat(HDC device, const PIXELFORMATDESCRIPTOR* request) {
    HWND__* window = DeviceWindow(device);
    if (!window || !CanMeet(request)) {
        return 0;
    }
    return port.sdl || MakeGlWindow(window, request) ? 1 : 0;
}

// Fixes the device's format, once. Without a choice before it, the native
// window is made here, from this request.
BOOL SetPixelFormat(HDC device, int format, const PIXELFORMATDESCRIPTOR* request) {
    HWND__* window = DeviceWindow(device);
    if (!window || window->device.format != 0 || format != 1 || !CanMeet(request)) {
        return FALSE;
    }
    if (!port.sdl && !MakeGlWindow(window, request)) {
        return FALSE;
    }
    window->device.format = format;
    return TRUE;
}

int GetPixelFormat(HDC device) {
    HWND__* window = DeviceWindow(device);
    return window ? window->device.format : 0;
}

// The one format, as the current context has it (SDL asks the driver);
// without a current context only the request's flags and type are known.
int DescribePixelFormat(HDC device, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description) {
    HWND__* window = DeviceWindow(device);
    if (!window || format != 1 || !description || bytes < sizeof(PIXELFORMATDESCRIPTOR)) {
        return 0;
    }
    *description = PIXELFORMATDESCRIPTOR{};
    description->nSize = sizeof(PIXELFORMATDESCRIPTOR);
    description->nVersion = 1;
    description->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    description->iPixelType = PFD_TYPE_RGBA;
    if (!SDL_GL_GetCurrentContext()) {
        return 1;
    }
    // Each attribute as the driver gave it; one it cannot tell counts as 0.
    auto get = [](SDL_GLattr attribute) {
        int value = 0;
        return SDL_GL_GetAttribute(attribute, &value) == 0 && value > 0 ? value : 0;
    };
    if (get(SDL_GL_DOUBLEBUFFER)) {
        description->dwFlags |= PFD_DOUBLEBUFFER;
    }
    description->cRedBits = (BYTE)get(SDL_GL_RED_SIZE);
    description->cGreenBits = (BYTE)get(SDL_GL_GREEN_SIZE);
    description->cBlueBits = (BYTE)get(SDL_GL_BLUE_SIZE);
    description->cAlphaBits = (BYTE)get(SDL_GL_ALPHA_SIZE);
    // As in Win32, the colour bits leave the alpha bits out.
    description->cColorBits =
        (BYTE)(description->cRedBits + description->cGreenBits + description->cBlueBits);
    description->cDepthBits = (BYTE)get(SDL_GL_DEPTH_SIZE);
    description->cStencilBits = (BYTE)get(SDL_GL_STENCIL_SIZE);
    description->cAccumRedBits = (BYTE)get(SDL_GL_ACCUM_RED_SIZE);
    description->cAccumGreenBits = (BYTE)get(SDL_GL_ACCUM_GREEN_SIZE);
    description->cAccumBlueBits = (BYTE)get(SDL_GL_ACCUM_BLUE_SIZE);
    description->cAccumAlphaBits = (BYTE)get(SDL_GL_ACCUM_ALPHA_SIZE);
    description->cAccumBits = (BYTE)(description->cAccumRedBits + description->cAccumGreenBits +
                                     description->cAccumBlueBits + description->cAccumAlphaBits);
    return 1;
}

// wglSwapIntervalEXT: SDL sets the swap interval of the current context.
static BOOL WINAPI SwapIntervalExt(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0 ? TRUE : FALSE;
}

// wglGetSwapIntervalEXT: the current context's swap interval as SDL knows
// it (from the driver where it can ask, else the last one it set; 0 before).
static int WINAPI GetSwapIntervalExt() {
    return SDL_GL_GetSwapInterval();
}

// The WGL extension the port offers (wglSwapIntervalEXT), else the driver's
// own OpenGL function of that name; null without a current context.
PROC wglGetProcAddress(LPCSTR name) {
    if (!name || !SDL_GL_GetCurrentContext()) {
        return nullptr;
    }
    void (*found)() = nullptr;
    if (std::strcmp(name, "wglSwapIntervalEXT") == 0) {
        found = reinterpret_cast<void (*)()>(SwapIntervalExt);
    } else if (std::strcmp(name, "wglGetSwapIntervalEXT") == 0) {
        found = reinterpret_cast<void (*)()>(GetSwapIntervalExt);
    } else if (std::strncmp(name, "wgl", 3) != 0) {
        found = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress(name));
    }
    return reinterpret_cast<PROC>(found);
}

// SDL swaps the window's buffers whether or not its context is current.
BOOL SwapBuffers(HDC device) {
    HWND__* window = DeviceWindow(device);
    if (!window || !port.sdl) {
        return FALSE;
    }
    SDL_GL_SwapWindow(port.sdl);
    SdlFlushTitle(window);
    return TRUE;
}

// A new context on the device's window; the context current before (if any)
// stays current, as SDL would otherwise make the new one current.
HGLRC wglCreateContext(HDC device) {
    HWND__* window = DeviceWindow(device);
    if (!window || !port.sdl || window->device.format == 0) {
        return nullptr;
    }
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = SDL_GL_CreateContext(port.sdl);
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
    HWND__* window = DeviceWindow(device);
    if (!window || !port.sdl) {
        return FALSE;
    }
    return SDL_GL_MakeCurrent(port.sdl, reinterpret_cast<SDL_GLContext>(context)) == 0 ? TRUE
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

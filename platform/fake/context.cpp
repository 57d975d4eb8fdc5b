// context.cpp -- the fake's device context, pixel format and rendering
// context: every call logged, each can fail on demand.
//
// Models of Win32 and WGL: one device per window, one pixel format (number
// 1) described as double-buffered 8-bit RGBA with 24-bit depth, a context
// made on a device whose format is set, wglMakeCurrent with no context, and
// the wglSwapIntervalEXT extension (logged as a call). Does not model a
// real context: no OpenGL call goes anywhere.

#include "platform/fake/port.h"

namespace {

// SetPixelFormat's arguments: the device, the format and the request.
std::vector<CallArgument> SetArguments(HDC device, int format,
                                       const PIXELFORMATDESCRIPTOR* request) {
    std::vector<CallArgument> arguments = RequestArguments(device, request);
    arguments.insert(arguments.begin() + 1, format);
    return arguments;
}

} // namespace

HDC GetDC(HWND window) {
    if (Call("GetDC", {window}) || !WindowOf(window)) {
        return nullptr;
    }
    port.deviceTaken = true;
    return FakeDevice();
}

int ReleaseDC(HWND window, HDC device) {
    if (Call("ReleaseDC", {window, device}) || !WindowOf(window) || device != FakeDevice() ||
        !port.deviceTaken) {
        return 0;
    }
    port.deviceTaken = false;
    return 1;
}

int ChoosePixelFormat(HDC device, const PIXELFORMATDESCRIPTOR* request) {
    if (Call("ChoosePixelFormat", RequestArguments(device, request)) || device != FakeDevice() ||
        !request) {
        return 0;
    }
    return 1;
}

BOOL SetPixelFormat(HDC device, int format, const PIXELFORMATDESCRIPTOR* request) {
    if (Call("SetPixelFormat", SetArguments(device, format, request)) || device != FakeDevice() ||
        format != 1) {
        return FALSE;
    }
    port.pixelFormatSet = true;
    return TRUE;
}

BOOL SwapBuffers(HDC device) {
    if (Call("SwapBuffers", {device}) || device != FakeDevice() || !port.deviceTaken) {
        return FALSE;
    }
    return TRUE;
}

int GetPixelFormat(HDC device) {
    if (Call("GetPixelFormat", {device}) || device != FakeDevice() || !port.pixelFormatSet) {
        return 0;
    }
    return 1;
}

// The one format: double-buffered RGBA, 8 bits a channel, 24-bit depth.
int DescribePixelFormat(HDC device, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description) {
    if (Call("DescribePixelFormat", {device, format, bytes}) || device != FakeDevice() ||
        format != 1 || !description || bytes < sizeof(PIXELFORMATDESCRIPTOR)) {
        return 0;
    }
    *description = PIXELFORMATDESCRIPTOR{};
    description->nSize = sizeof(PIXELFORMATDESCRIPTOR);
    description->nVersion = 1;
    description->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    description->cColorBits = 24; // without alpha, as Win32 counts
    description->cRedBits = description->cGreenBits = description->cBlueBits = 8;
    description->cAlphaBits = 8;
    description->cDepthBits = 24;
    return 1;
}

// wglSwapIntervalEXT of the fake driver: logs the interval and keeps it.
static BOOL WINAPI FakeSwapInterval(int interval) {
    if (Call("wglSwapIntervalEXT", {interval})) {
        return FALSE;
    }
    port.swapInterval = interval;
    return TRUE;
}

// wglGetSwapIntervalEXT of the fake driver: the interval in force.
static int WINAPI FakeGetSwapInterval() {
    Call("wglGetSwapIntervalEXT", {});
    return port.swapInterval;
}

// The fake driver has the swap-control extension and nothing else.
PROC wglGetProcAddress(LPCSTR name) {
    if (Call("wglGetProcAddress", {name}) || !port.contextExists || !name) {
        return nullptr;
    }
    if (std::string(name) == "wglSwapIntervalEXT") {
        return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(FakeSwapInterval));
    }
    if (std::string(name) == "wglGetSwapIntervalEXT") {
        return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(FakeGetSwapInterval));
    }
    return nullptr;
}

HGLRC wglCreateContext(HDC device) {
    if (Call("wglCreateContext", {device}) || device != FakeDevice() || !port.pixelFormatSet ||
        port.contextExists) {
        return nullptr;
    }
    port.contextExists = true;
    return FakeContext();
}

BOOL wglMakeCurrent(HDC device, HGLRC context) {
    if (Call("wglMakeCurrent", {device, context})) {
        return FALSE;
    }
    if (!device && !context) {
        return TRUE;
    }
    return device == FakeDevice() && context == FakeContext() && port.contextExists ? TRUE : FALSE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (Call("wglDeleteContext", {context}) || context != FakeContext() || !port.contextExists) {
        return FALSE;
    }
    port.contextExists = false;
    return TRUE;
}

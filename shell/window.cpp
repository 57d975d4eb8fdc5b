// window.cpp -- the main window, its device context, pixel format and
// OpenGL rendering context: creation, teardown and their failure messages.

#include "scene/scene.h"
#include "shell/options.h"
#include "shell/window.h"

HINSTANCE appInstance;
HWND mainWindow;
HDC deviceContext;
HGLRC renderingContext;

static const char kClassName[] = "OpenGL Window Class";
// The program's own icon among its resources (windows/veltmoor.rc.in; the
// SDL port has it built in).
static const int kProgramIcon = 1;

// A start-up failure: warning box, caption "Error" unless given.
static int StartupFailed(const char* text, const char* caption = "Error") {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING);
    return 0;
}

// A shut-down failure: information box; the teardown goes on.
static void ShutdownFailed(const char* text) {
    MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONINFORMATION);
}

// Builds everything up in order; stops at the first failure and leaves what
// exists to CloseMainWindow.
int OpenMainWindow(const char* title, int width, int height, int colorBits) {
    appInstance = GetModuleHandleA(nullptr);

    WNDCLASSEX windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEX);
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = appInstance;
    // The program's own icon, large and small (the system scales it down).
    windowClass.hIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(kProgramIcon));
    windowClass.hIconSm = LoadIconA(appInstance, MAKEINTRESOURCEA(kProgramIcon));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExA(&windowClass)) {
        return StartupFailed("Unable to register the window class");
    }

    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    RECT rect = {0, 0, width, height};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);

    // At the screen's top-left corner unless --position gave another place.
    mainWindow =
        CreateWindowExA(exStyle, kClassName, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        programOptions.left, programOptions.top, (int)(rect.right - rect.left),
                        (int)(rect.bottom - rect.top), nullptr, nullptr, appInstance, nullptr);
    if (!mainWindow) {
        return StartupFailed("Unable to create window");
    }

    deviceContext = GetDC(mainWindow);
    if (!deviceContext) {
        return StartupFailed("Unable to create device context");
    }

    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = (BYTE)colorBits;
    request.cDepthBits = 16;
    request.iLayerType = PFD_MAIN_PLANE;
    int format = ChoosePixelFormat(deviceContext, &request);
    if (!format) {
        return StartupFailed("Can't find an appropriate pixel format");
    }
    if (!SetPixelFormat(deviceContext, format, &request)) {
        return StartupFailed("Unable to set pixel format");
    }

    renderingContext = wglCreateContext(deviceContext);
    if (!renderingContext) {
        return StartupFailed("Unable to create OpenGL rendering context");
    }
    if (!wglMakeCurrent(deviceContext, renderingContext)) {
        return StartupFailed("Unable to activate OpenGL rendering context", "ERROR");
    }

    ShowWindow(mainWindow, SW_SHOW);
    SetForegroundWindow(mainWindow);
    SetFocus(mainWindow);
    ResizeViewport(width, height);

    if (!SetupScene()) {
        return StartupFailed("Initialization failed");
    }
    return 1;
}

// Takes down the rendering context, device context, window and class, in
// that order, reporting each failure and going on.
int CloseMainWindow() {
    if (renderingContext) {
        if (!wglMakeCurrent(nullptr, nullptr)) {
            ShutdownFailed("Unable to release rendering context");
        }
        if (!wglDeleteContext(renderingContext)) {
            ShutdownFailed("Unable to delete rendering context");
        }
    }
    if (deviceContext && !ReleaseDC(mainWindow, deviceContext)) {
        ShutdownFailed("Unable to release device context");
    }
    if (mainWindow && !DestroyWindow(mainWindow)) {
        ShutdownFailed("Unable to destroy window");
    }
    if (!UnregisterClassA(kClassName, appInstance)) {
        ShutdownFailed("Unable to unregister window class");
    }
    return 1;
}

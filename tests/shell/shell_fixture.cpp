// shell_fixture.cpp -- see shell_fixture.h.

#include "tests/shell/shell_fixture.h"

#include <algorithm>

#include "platform/fake/fake.h"
#include "shell/options.h"
#include "shell/run_options.h"
#include "shell/window.h"
#include "tests/shell/stub_scene.h"

void ShellTest::SetUp() {
    FakeReset();
    StubReset();
    appActive = 1;
    appInstance = nullptr;
    mainWindow = nullptr;
    deviceContext = nullptr;
    renderingContext = nullptr;
    programOptions = ProgramOptions{1000, 400, 0, -1, 0, 0.0, 0, 0, 0, 0, 0};
    runEndingSignal = nullptr;
}

std::string Decimal(unsigned long long value) {
    return std::to_string(value);
}

std::string LoggedRequest(int colorBits) {
    return "40 1 " + Decimal(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER) + " 0 " +
           Decimal(colorBits) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 16 0 0 0 0 0 0 0";
}

// Overlapped style without the clipping flags, no menu, app window + edge.
std::string LoggedAdjust(int width, int height) {
    return "AdjustWindowRectEx 0 0 " + Decimal(width) + " " + Decimal(height) + " " +
           Decimal(WS_OVERLAPPEDWINDOW) + " 0 " + Decimal(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
}

// At 0, 0 with the outer size; no parent, menu or creation data.
std::string LoggedCreate(const std::string& title, int width, int height) {
    return "CreateWindowExA " + Decimal(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE) +
           " OpenGL Window Class " + title + " " +
           Decimal(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN) + " 0 0 " +
           Decimal(width + 16) + " " + Decimal(height + 39) + " null null module null";
}

Calls SuccessfulStartup() {
    const std::string pixelFormat = LoggedRequest(32);
    return {
        "GetModuleHandleA null",
        "LoadIconA module 1",     // the program's own icon, large
        "LoadIconA module 1",     // and small
        "LoadCursorA null 32512", // IDC_ARROW
        "RegisterClassExA " + Decimal(sizeof(WNDCLASSEX)) + " " +
            Decimal(CS_OWNDC | CS_HREDRAW | CS_VREDRAW) +
            " proc 0 0 module programicon arrow null null OpenGL Window Class programicon",
        LoggedAdjust(1000, 400),
        LoggedCreate("Veltmoor", 1000, 400),
        "GetDC window",
        "ChoosePixelFormat device " + pixelFormat,
        "SetPixelFormat device 1 " + pixelFormat,
        "wglCreateContext device",
        "wglMakeCurrent device context",
        "ShowWindow window " + Decimal(SW_SHOW),
        "SetForegroundWindow window",
        "SetFocus window",
        "SetupScene",
    };
}

Calls CallsSince(size_t from) {
    const Calls& calls = FakeCalls();
    return Calls(calls.begin() + std::min(from, calls.size()), calls.end());
}

int CountCalls(const std::string& entry) {
    const Calls& calls = FakeCalls();
    return (int)std::count(calls.begin(), calls.end(), entry);
}

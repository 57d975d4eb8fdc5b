// shell_fixture.cpp -- see shell_fixture.h.

#include "tests/shell/shell_fixture.h"

#include <algorithm>

#include "platform/fake.h"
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
}

Calls SuccessfulStartup() {
    const std::string pixelFormat = "40 1 7 0 32 0 0 0 0 0 0 0 0 0 0 0 0 0 16 0 0 0 0 0 0 0";
    return {
        "GetModuleHandleA null",
        "LoadIconA null 1",
        "LoadIconA null 2",
        "LoadCursorA null 1",
        "RegisterClassExA " + std::to_string(sizeof(WNDCLASSEX)) +
            " 7 proc 0 0 module appicon arrow null null OpenGL Window Class logoicon",
        // Overlapped style without the clipping flags, no menu, app window + edge.
        "AdjustWindowRectEx 0 0 1000 400 1 0 3",
        // The outer size: 1000 x 400 plus the fake's frame, at 0, 0.
        "CreateWindowExA 3 OpenGL Window Class Veltmoor 7 0 0 1016 439 module",
        "GetDC window",
        "ChoosePixelFormat device " + pixelFormat,
        "SetPixelFormat device 1 " + pixelFormat,
        "wglCreateContext device",
        "wglMakeCurrent device context",
        "ShowWindow window 1",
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

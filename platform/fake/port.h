// port.h -- the fake port (the scriptable one the shell, scene and
// conformance tests drive, fake.h): its one state record and the helpers
// its files share. Only the fake's own files include it.
//
// What it models of Win32 is the shared queue and window record
// (platform/queue/), fed by the test's script instead of a system, and in
// its own files the results the shell looks at (null, 0 or FALSE on a
// failure the test asks for), the window's style and outer rectangle under
// a fixed frame (8 pixels, a 31-pixel caption), one 1920 x 1080 monitor, one
// pixel format, the wglSwapIntervalEXT and wglGetSwapIntervalEXT extension
// (the interval starts at 1), the client rectangle, a counter the test sets,
// and the window system's name and whether it places windows (platform/host.h:
// X11 and no unless the test sets them). It differs from Win32 where a test needs it to: WM_SIZE is
// sent from CreateWindowExA, before the first ShowWindow, where Windows sends it from that
// ShowWindow; showing also queues the client size. Not modelled: native windows, device or GL
// contexts (their handles name dummies), keyboard layouts.
//
// The files: log.cpp (the log and the failures; calls no other),
// window.cpp (class, window, place, monitor, boxes, counter, keys),
// context.cpp (device, pixel format, GL context) and messages.cpp (the
// script's messages and the queue's callbacks); all call log.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/queue/queue.h"
#include "platform/queue/window_record.h"

// Everything the fake holds between calls beside the shared records;
// FakeReset puts it back.
struct PortState {
    PortState(); // watches the shared calls (log.cpp)

    std::vector<std::string> calls;
    std::set<std::string> failing;
    bool recording = true;

    bool windowVisible = false;
    bool focusOurs = false;
    std::set<int> keysDown;
    WORD clientWidth = 0, clientHeight = 0; // in pixels, as WM_SIZE reports them
    RECT windowRect = {};                   // outer rectangle
    int drawableScale = 1;

    bool deviceTaken = false;
    bool pixelFormatSet = false;
    bool contextExists = false;
    int swapInterval = 1; // the fake driver's default

    std::string displaySystem = "X11"; // what DisplaySystem() answers
    bool placesWindows = false;        // what DisplayPlacesWindows() answers

    std::function<void()> boxHook;
    std::vector<FakeMessageBox> messageBoxes;
    std::function<void(int)> peekHook;
    int peekCount = 0;
    std::int64_t counter = 0;
    std::int64_t frequency = 1000;
    std::string title; // the newest title, kept after the window goes

    // Distinct dummy objects; their addresses are the handles of the same name.
    char device, context, programIcon, monitor;
};
extern PortState port;

// The handles of the fake's objects, as the log names them.
inline HWND FakeWindow() {
    return &records.window;
}
inline HDC FakeDevice() {
    return reinterpret_cast<HDC>(&port.device);
}
inline HGLRC FakeContext() {
    return reinterpret_cast<HGLRC>(&port.context);
}
inline HMONITOR FakeMonitor() {
    return reinterpret_cast<HMONITOR>(&port.monitor);
}

// ---- log.cpp ----

// Logs the call with its arguments (unless the log is stopped); true when
// the test has made this operation fail.
bool Call(const char* operation, std::initializer_list<CallArgument> arguments = {});
// The same, with the arguments in a list of the caller's making.
bool Call(const char* operation, const std::vector<CallArgument>& arguments);
// The fields of a pixel-format request, in order, as the log gives them
// (a null request as "null").
std::vector<CallArgument> RequestArguments(HDC device, const PIXELFORMATDESCRIPTOR* request);

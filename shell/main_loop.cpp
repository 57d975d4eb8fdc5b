// main_loop.cpp -- the entry point: start-up, the non-blocking message loop
// with its frame-rate readout, and teardown.

#include <cstdio>

#include "scene/scene.h"
#include "shell/window.h"

// Passes between two frame-rate readouts.
static const int kPassesPerReadout = 100;
// Returned when start-up failed: no quit message was ever taken.
static const int kStartupFailedCode = 1;

// Owns the whole run; returns the exit code. The arguments are not used.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MSG message = {};
    int done = 0;
    int passes = 0;
    LARGE_INTEGER frequency = {};
    LARGE_INTEGER previous = {};
    LARGE_INTEGER current = {};
    // "%0.1f" of the largest double needs 309 digits, the point and one more.
    char title[320];

    int started = OpenMainWindow("Veltmoor", 1000, 400, 32);
    if (!started) {
        done = 1;
    }
    // Taken after start-up so the first interval leaves window creation,
    // scene setup and texture loading out.
    int haveCounter = QueryPerformanceFrequency(&frequency) && frequency.QuadPart != 0;
    if (haveCounter) {
        QueryPerformanceCounter(&previous);
    }

    while (!done) {
        if (PeekMessageA(&message, mainWindow, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                done = 1;
            } else {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        if (appActive && renderingContext) {
            RenderFrame();
            SwapBuffers(deviceContext);
        }
        if (++passes == kPassesPerReadout) {
            // Without a counter there is no figure to show; the title stays.
            if (haveCounter) {
                QueryPerformanceCounter(&current);
                double figure = (double)kPassesPerReadout * (double)frequency.QuadPart /
                                (double)(current.QuadPart - previous.QuadPart);
                previous = current;
                std::snprintf(title, sizeof title, "%0.1f", figure);
                SetWindowTextA(mainWindow, title);
            }
            passes = 0;
        }
    }

    ReleaseQuadrics();
    CloseMainWindow();
    return started ? (int)message.wParam : kStartupFailedCode;
}

// main_loop.cpp -- the entry point: start-up, the non-blocking message loop
// with its frame-rate readout, and teardown. The options record (filled
// before WinMain runs) gives the window size; with --frames or --seconds the
// loop ends by itself and a summary line follows.

#include <cstdio>

#include "scene/scene.h"
#include "shell/options.h"
#include "shell/run_options.h"
#include "shell/window.h"

// Passes between two frame-rate readouts.
static const int kPassesPerReadout = 100;
// Returned when start-up failed: no quit message was ever taken.
static const int kStartupFailedCode = 1;

// Owns the whole run; returns the exit code. The arguments are not used:
// the options come in through programOptions.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MSG message = {};
    int done = 0;
    int passes = 0;
    LARGE_INTEGER frequency = {};
    LARGE_INTEGER previous = {};
    LARGE_INTEGER current = {};
    // "%0.1f" of the largest double needs 309 digits, the point and one more.
    char title[320];
    long framesDrawn = 0;
    int limitReached = 0;

    int started = OpenMainWindow("Veltmoor", programOptions.width, programOptions.height, 32);
    if (!started) {
        done = 1;
    } else {
        ApplyStartOptions();
    }
    // Taken after start-up so the first interval leaves window creation,
    // scene setup and texture loading out.
    int haveCounter = QueryPerformanceFrequency(&frequency) && frequency.QuadPart != 0;
    if (haveCounter) {
        QueryPerformanceCounter(&previous);
    }
    const LARGE_INTEGER loopStart = previous;

    while (!done) {
        if (PeekMessageA(&message, mainWindow, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                done = 1;
            } else {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        // Once a limit is reached no frame is drawn while the quit request comes.
        if (appActive && renderingContext && !limitReached) {
            RenderFrame();
            SwapBuffers(deviceContext);
            ++framesDrawn;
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
                KeepReadout(figure);
            }
            passes = 0;
        }
        if (!done && !limitReached && RunLimitReached(framesDrawn, loopStart, frequency)) {
            limitReached = 1;
            PostQuitMessage(0);
        }
    }
    if (started) {
        PrintRunSummary(framesDrawn, loopStart, frequency);
    }

    ReleaseQuadrics();
    CloseMainWindow();
    return started ? RunExitCode((int)message.wParam) : kStartupFailedCode;
}

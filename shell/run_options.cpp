// run_options.cpp -- the options at work: swap interval and OpenGL details at
// start-up, the run's frame and time limits, its summary line, and its exit
// code when its output failed or a signal cut it short.

// The platform comes first: on Windows the GL headers need <windows.h>.
#include "shell/run_options.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "shell/options.h"
#include "shell/window.h"

// Readouts kept for the summary; a longer run's later ones are left out.
static const int kMaxReadouts = 10000;
static double readouts[kMaxReadouts];
static int readoutCount;

int (*runEndingSignal)();

// The run's output could not be written; the run then ends with this code.
static bool outputFailed;
static const int kOutputFailedCode = 1;
// --frames or --seconds was reached (a run that ends otherwise is cut short).
static bool limitWasReached;

// After the run's output was written: at the first write that failed, says
// so on standard error (where that can still be written) and ends the run.
static void CheckRunOutput() {
    errno = 0;
    if (outputFailed || (std::fflush(stdout) == 0 && !std::ferror(stdout))) {
        return;
    }
    int error = errno;
    outputFailed = true;
    std::fprintf(stderr, "veltmoor: the run's output could not be written: %s\n",
                 error ? std::strerror(error) : "write error");
    std::fflush(stderr);
    PostQuitMessage(kOutputFailedCode);
}

// The signal that asked the run to end, or 0.
static int EndingSignalNow() {
    return runEndingSignal ? runEndingSignal() : 0;
}

// A run with --frames or --seconds that a signal ended before its limit.
static bool RunCutShort() {
    return (programOptions.frameLimit || programOptions.secondsLimit > 0.0) && !limitWasReached &&
           EndingSignalNow() != 0;
}

// wglSwapIntervalEXT, the WGL extension that sets the swap interval.
typedef BOOL(WINAPI* SwapIntervalProc)(int interval);

static void SetSwapInterval(int interval) {
    PROC found = wglGetProcAddress("wglSwapIntervalEXT");
    // Through the generic function type, which any function pointer converts to.
    SwapIntervalProc swapInterval =
        reinterpret_cast<SwapIntervalProc>(reinterpret_cast<void (*)()>(found));
    if (!swapInterval || !swapInterval(interval)) {
        std::fprintf(stderr, "veltmoor: --vsync %s: the driver offers no swap control\n",
                     interval ? "on" : "off");
    }
}

static const char* GlText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "(none)";
}

// The OpenGL strings and the buffers of the format the device has.
static void PrintContextInfo() {
    std::printf("OpenGL vendor: %s\n", GlText(GL_VENDOR));
    std::printf("OpenGL renderer: %s\n", GlText(GL_RENDERER));
    std::printf("OpenGL version: %s\n", GlText(GL_VERSION));
    PIXELFORMATDESCRIPTOR got = {};
    int format = GetPixelFormat(deviceContext);
    if (!format || !DescribePixelFormat(deviceContext, format, sizeof got, &got)) {
        std::printf("Buffers: unknown\n");
    } else {
        std::printf("Buffers: pixel format %d, %s, %d colour bits (red %d, green %d, blue %d, "
                    "alpha %d), depth %d, stencil %d, accumulation %d, auxiliary %d\n",
                    format,
                    (got.dwFlags & PFD_DOUBLEBUFFER) ? "double-buffered" : "single-buffered",
                    got.cColorBits, got.cRedBits, got.cGreenBits, got.cBlueBits, got.cAlphaBits,
                    got.cDepthBits, got.cStencilBits, got.cAccumBits, got.cAuxBuffers);
    }
    CheckRunOutput();
}

void ApplyStartOptions() {
    readoutCount = 0; // a run's readouts and its ending start with its loop
    outputFailed = false;
    limitWasReached = false;
    if (programOptions.vsync >= 0) {
        SetSwapInterval(programOptions.vsync);
    }
    if (programOptions.fullscreen) {
        ToggleFullscreen(mainWindow);
    }
    if (programOptions.printInfo) {
        PrintContextInfo();
    }
}

void KeepReadout(double figure) {
    if (readoutCount < kMaxReadouts) {
        readouts[readoutCount++] = figure;
    }
    if (programOptions.printFps) {
        std::printf("%0.1f\n", figure);
        CheckRunOutput();
    }
}

static double Seconds(const LARGE_INTEGER& start, const LARGE_INTEGER& frequency) {
    LARGE_INTEGER now = {};
    if (frequency.QuadPart == 0 || !QueryPerformanceCounter(&now)) {
        return 0.0;
    }
    return (double)(now.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
}

int RunLimitReached(long framesDrawn, const LARGE_INTEGER& start, const LARGE_INTEGER& frequency) {
    if ((programOptions.frameLimit && framesDrawn >= programOptions.frameLimit) ||
        (programOptions.secondsLimit > 0.0 &&
         Seconds(start, frequency) >= programOptions.secondsLimit)) {
        limitWasReached = true;
        return 1;
    }
    return 0;
}

void PrintRunSummary(long framesDrawn, const LARGE_INTEGER& start, const LARGE_INTEGER& frequency) {
    if (!programOptions.frameLimit && programOptions.secondsLimit <= 0.0) {
        return;
    }
    double seconds = Seconds(start, frequency);
    if (RunCutShort()) {
        std::printf("cut short by %s: ", EndingSignalNow() == SIGINT ? "SIGINT" : "SIGTERM");
    }
    std::printf("%ld frames in %.3f seconds: %.1f frames per second", framesDrawn, seconds,
                seconds > 0.0 ? (double)framesDrawn / seconds : 0.0);
    if (readoutCount == 0) {
        std::printf("; no title readout (under 100 passes)\n");
    } else {
        std::sort(readouts, readouts + readoutCount);
        int middle = readoutCount / 2;
        double median =
            readoutCount % 2 ? readouts[middle] : (readouts[middle - 1] + readouts[middle]) / 2.0;
        std::printf("; title readouts (%d): min %.1f, median %.1f, max %.1f\n", readoutCount,
                    readouts[0], median, readouts[readoutCount - 1]);
    }
    CheckRunOutput();
}

int RunExitCode(int quitCode) {
    if (outputFailed) {
        return kOutputFailedCode;
    }
    // As a shell reports a program that a signal ended: 128 and its number.
    return RunCutShort() ? 128 + EndingSignalNow() : quitCode;
}

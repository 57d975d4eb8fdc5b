// run_options.cpp -- the options at work: the swap interval, the position's
// notice and the --info details at start-up, the run's frame and time
// limits, its summary line, and its exit code when its output failed or a
// signal cut it short.

// The platform comes first: on Windows the GL headers need <windows.h>.
#include "shell/run_options.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "shell/options.h"
#include "shell/window.h"

// The title readouts of the run, for its summary: lowest, highest and the
// mean of their milliseconds per pass over all of them; the median over
// those kept, at most kMaxReadouts spread evenly over the run (once the
// array is full every second one kept is dropped, and from then on only
// every second readout is kept, then every fourth, and so on).
static const int kMaxReadouts = 10000;
static double readouts[kMaxReadouts];
static int readoutsKept;
static long readoutsTaken;
static long keepEvery = 1; // one readout kept in this many
static double lowestReadout;
static double highestReadout;
static double millisecondsSum;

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

// wglSwapIntervalEXT and wglGetSwapIntervalEXT, the WGL extension that sets
// and tells the swap interval.
typedef BOOL(WINAPI* SwapIntervalProc)(int interval);
typedef int(WINAPI* GetSwapIntervalProc)();

// The extension function of that name, through the generic function type,
// which any function pointer converts to; null when the driver has none.
template <typename Function> static Function Extension(const char* name) {
    PROC found = wglGetProcAddress(name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

static void SetSwapInterval(int interval) {
    SwapIntervalProc swapInterval = Extension<SwapIntervalProc>("wglSwapIntervalEXT");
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
    std::printf("Display system: %s\n", DisplaySystem());
    GetSwapIntervalProc getSwapInterval = Extension<GetSwapIntervalProc>("wglGetSwapIntervalEXT");
    if (getSwapInterval) {
        std::printf("Swap interval: %d\n", getSwapInterval());
    } else {
        std::printf("Swap interval: unknown (the driver offers no swap control)\n");
    }
    // The window's outer size in screen coordinates beside the drawable's
    // pixels: they differ by the frame, and on a high-DPI screen by its scale.
    RECT outer = {};
    RECT client = {};
    if (GetWindowRect(mainWindow, &outer) && GetClientRect(mainWindow, &client)) {
        std::printf("Window: %ldx%ld, drawable %ldx%ld pixels\n", (long)(outer.right - outer.left),
                    (long)(outer.bottom - outer.top), (long)client.right, (long)client.bottom);
    } else {
        std::printf("Window: unknown\n");
    }
    CheckRunOutput();
}

// --position where the window system places windows itself: one line.
static void CheckPosition() {
    if (programOptions.positioned && DisplayPlacesWindows()) {
        std::fprintf(stderr,
                     "veltmoor: --position %d,%d is ignored: the window system (%s) places "
                     "windows itself\n",
                     programOptions.left, programOptions.top, DisplaySystem());
        std::fflush(stderr);
    }
}

void ApplyStartOptions() {
    // A run's readouts and its ending start with its loop.
    readoutsKept = 0;
    readoutsTaken = 0;
    keepEvery = 1;
    millisecondsSum = 0.0;
    outputFailed = false;
    limitWasReached = false;
    CheckPosition();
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
    if (readoutsTaken == 0 || figure < lowestReadout) {
        lowestReadout = figure;
    }
    if (readoutsTaken == 0 || figure > highestReadout) {
        highestReadout = figure;
    }
    millisecondsSum += 1000.0 / figure;
    if (readoutsTaken % keepEvery == 0) {
        if (readoutsKept == kMaxReadouts) {
            for (int i = 0; i < kMaxReadouts / 2; ++i) {
                readouts[i] = readouts[2 * i];
            }
            readoutsKept = kMaxReadouts / 2;
            keepEvery *= 2;
        }
        // Still one of every keepEvery, after a thinning too: a full array
        // holds an even number of them.
        readouts[readoutsKept++] = figure;
    }
    ++readoutsTaken;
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
    if (framesDrawn > 0) {
        std::printf(" (%.3f ms per frame)", 1000.0 * seconds / (double)framesDrawn);
    }
    if (readoutsTaken == 0) {
        std::printf("; no title readout (under 100 passes)\n");
        CheckRunOutput();
        return;
    }
    // The readouts count loop passes, as the title does: while minimised a
    // pass draws no frame.
    std::sort(readouts, readouts + readoutsKept);
    int middle = readoutsKept / 2;
    bool odd = readoutsKept % 2 != 0;
    double median = odd ? readouts[middle] : (readouts[middle - 1] + readouts[middle]) / 2.0;
    double medianMilliseconds =
        odd ? 1000.0 / readouts[middle]
            : (1000.0 / readouts[middle - 1] + 1000.0 / readouts[middle]) / 2.0;
    std::printf("; %ld title readout%s", readoutsTaken, readoutsTaken == 1 ? "" : "s");
    if (readoutsKept == readoutsTaken) {
        std::printf(" (all kept)");
    } else {
        std::printf(" (%d kept for the median)", readoutsKept);
    }
    std::printf(" in passes per second: min %.1f, median %.1f, max %.1f; "
                "in milliseconds per pass: mean %.3f, median %.3f\n",
                lowestReadout, median, highestReadout, millisecondsSum / (double)readoutsTaken,
                medianMilliseconds);
    CheckRunOutput();
}

int RunExitCode(int quitCode) {
    if (outputFailed) {
        return kOutputFailedCode;
    }
    // As a shell reports a program that a signal ended: 128 and its number.
    return RunCutShort() ? 128 + EndingSignalNow() : quitCode;
}

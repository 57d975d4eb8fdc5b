// options_test.cpp -- the run options in WinMain against the fake platform:
// the window size and position, the frame and time limits with their
// summary line (and a long run's readouts), the readouts on standard
// output, the swap interval, the --info details, F11's fullscreen; a signal
// that cuts a limited run short; and that a run without options makes none
// of their calls.

#include <string>

#include "platform/keys.h"
#include "shell/options.h"
#include "shell/run_options.h"
#include "shell/window.h"
#include "platform/fake/fake.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stub_scene.h"

namespace {

const int kMaxPasses = 30000;

class OptionsTest : public ShellTest {
  protected:
    // Runs WinMain with the counter at 1000 Hz moving `ticks` per pass, and
    // the messages of `perPass` posted at that pass; keeps standard output.
    int Run(int ticks, std::function<void(int)> perPass = nullptr) {
        FakeOnPeek([ticks, perPass](int pass) {
            FakeSetCounter((std::int64_t)pass * ticks);
            if (perPass) {
                perPass(pass);
            }
            if (pass == kMaxPasses) {
                ADD_FAILURE() << "the loop did not end";
                FakePost(WM_QUIT, 99, 0);
            }
        });
        testing::internal::CaptureStdout();
        int code = WinMain(nullptr, nullptr, nullptr, SW_SHOW);
        output = testing::internal::GetCapturedStdout();
        return code;
    }
    std::string output;
};

int Count(const std::string& prefix) {
    int count = 0;
    for (const std::string& entry : FakeCalls()) {
        count += entry.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST_F(OptionsTest, WithoutOptionsNoneOfTheirCallsAndNothingPrinted) {
    EXPECT_EQ(Run(1,
                  [](int pass) {
                      if (pass == 350) {
                          FakePost(WM_QUIT, 0, 0);
                      }
                  }),
              0);
    EXPECT_EQ(output, "");
    for (const char* call : {"wglGetProcAddress", "GetWindowLongA", "SetWindowPos",
                             "GetPixelFormat", "DescribePixelFormat", "GetWindowRect",
                             "GetClientRect", "DisplaySystem", "DisplayPlacesWindows"}) {
        EXPECT_EQ(Count(call), 0) << call;
    }
    // The counter is read as without options: once before the loop, once per readout.
    EXPECT_EQ(Count("QueryPerformanceCounter"), 1 + 3);
}

TEST_F(OptionsTest, SizeGoesToTheWindow) {
    programOptions.width = 640;
    programOptions.height = 360;
    FakePost(WM_QUIT, 0, 0);
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(CountCalls(LoggedAdjust(640, 360)), 1);
    EXPECT_EQ(CountCalls(LoggedCreate("Veltmoor", 640, 360)), 1);
}

TEST_F(OptionsTest, FrameLimitDrawsExactlyThatManyThenQuitsWithSummary) {
    // 10 ms a pass: each readout of 100 passes is 100.0; the run takes 2.5 s
    // (from the reading before the loop to the one after it).
    programOptions.frameLimit = 250;
    EXPECT_EQ(Run(10), 0);
    EXPECT_EQ(CountCalls("RenderFrame"), 250);
    EXPECT_EQ(CountCalls("PostQuitMessage 0"), 1);
    EXPECT_EQ(output, "250 frames in 2.510 seconds: 99.6 frames per second (10.040 ms per frame); "
                      "2 title readouts (all kept) in passes per second: min 100.0, median "
                      "100.0, max 100.0; in milliseconds per pass: mean 10.000, median 10.000\n");
}

TEST_F(OptionsTest, FramesCountOnlyWhileDrawnAndEscapeEndsEarly) {
    // Minimised for passes 2..51: no frames then; Escape at pass 120 ends the
    // run before the limit, with the summary of what was drawn.
    programOptions.frameLimit = 1000;
    Run(10, [](int pass) {
        if (pass == 1) {
            FakePost(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
        } else if (pass == 51) {
            FakePost(WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
        } else if (pass == 120) {
            FakePost(WM_KEYDOWN, VK_ESCAPE, 0);
        }
    });
    int frames = CountCalls("RenderFrame");
    EXPECT_LT(frames, 120);
    EXPECT_EQ(output.rfind(std::to_string(frames) + " frames in ", 0), 0u) << output;
    EXPECT_NE(output.find("; 1 title readout (all kept) in passes per second: min 100.0, median "
                          "100.0, max 100.0; in milliseconds per pass: mean 10.000, median "
                          "10.000\n"),
              std::string::npos)
        << output;
}

TEST_F(OptionsTest, TimeLimitEndsTheRunAndShortRunsHaveNoReadout) {
    programOptions.secondsLimit = 0.5;
    EXPECT_EQ(Run(10), 0);
    EXPECT_EQ(CountCalls("RenderFrame"), 50);
    EXPECT_EQ(output, "50 frames in 0.510 seconds: 98.0 frames per second (10.200 ms per frame); "
                      "no title readout (under 100 passes)\n");
}

TEST_F(OptionsTest, FpsPrintsEachReadoutAsTheTitleShowsIt) {
    programOptions.printFps = 1;
    programOptions.frameLimit = 300;
    // 4 ms a pass for the first 100 passes, 8 ms after.
    EXPECT_EQ(Run(0, [](int p) { FakeSetCounter(p <= 100 ? 4 * p : 400 + 8 * (p - 100)); }), 0);
    EXPECT_EQ(output.substr(0, output.find(" frames in")),
              "250.0\n" + std::string("125.0\n") + "125.0\n300");
    EXPECT_EQ(FakeTitle(), "125.0");
    // 4, 8 and 8 ms a pass.
    EXPECT_NE(output.find("; 3 title readouts (all kept) in passes per second: min 125.0, median "
                          "125.0, max 250.0; in milliseconds per pass: mean 6.667, median "
                          "8.000\n"),
              std::string::npos)
        << output;
}

TEST_F(OptionsTest, VsyncThroughTheSwapControlExtension) {
    for (int interval : {0, 1}) {
        SetUp();
        programOptions.vsync = interval;
        FakePost(WM_QUIT, 0, 0);
        EXPECT_EQ(Run(1), 0);
        Calls after = CallsSince(SuccessfulStartup().size());
        ASSERT_GE(after.size(), 2u);
        EXPECT_EQ(after[0], "wglGetProcAddress wglSwapIntervalEXT");
        EXPECT_EQ(after[1], "wglSwapIntervalEXT " + std::to_string(interval));
    }
}

TEST_F(OptionsTest, VsyncWithoutTheExtensionSaysSoAndRuns) {
    programOptions.vsync = 1;
    FakeFail("wglGetProcAddress");
    FakePost(WM_QUIT, 0, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "veltmoor: --vsync on: the driver offers no swap control\n");
}

TEST_F(OptionsTest, InfoPrintsTheStringsFormatDisplaySwapIntervalAndSizes) {
    // No OpenGL behind the fake: the strings are missing, the format is the
    // fake's; its frame makes the window 16 x 39 larger than the drawable,
    // unless a high-DPI drawable has twice the pixels.
    const std::string head =
        "OpenGL vendor: (none)\nOpenGL renderer: (none)\nOpenGL version: (none)\n"
        "Buffers: pixel format 1, double-buffered, 24 colour bits (red 8, green 8, "
        "blue 8, alpha 8), depth 24, stencil 0, accumulation 0, auxiliary 0\n";
    programOptions.printInfo = 1;
    FakePost(WM_QUIT, 0, 0);
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(output, head + "Display system: X11\nSwap interval: 1\n"
                             "Window: 1016x439, drawable 1000x400 pixels\n");
    EXPECT_EQ(CountCalls("DescribePixelFormat device 1 40"), 1);

    // The interval set by --vsync is the one in force; another system, a
    // high-DPI screen.
    SetUp();
    programOptions.printInfo = 1;
    programOptions.vsync = 0;
    FakeSetDisplaySystem("Wayland", true);
    FakeSetDrawableScale(2);
    FakePost(WM_QUIT, 0, 0);
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(output, head + "Display system: Wayland\nSwap interval: 0\n"
                             "Window: 1016x439, drawable 2000x800 pixels\n");

    // A driver without the extension.
    SetUp();
    programOptions.printInfo = 1;
    FakeFail("wglGetProcAddress");
    FakePost(WM_QUIT, 0, 0);
    EXPECT_EQ(Run(1), 0);
    EXPECT_NE(output.find("\nSwap interval: unknown (the driver offers no swap control)\n"),
              std::string::npos)
        << output;
}

TEST_F(OptionsTest, PositionPlacesTheWindowOrSaysWhyNot) {
    const struct {
        const char* system;
        bool placesWindows;
        std::string notice;
    } cases[] = {
        {"X11", false, ""},
        {"Wayland", true,
         "veltmoor: --position -100,50 is ignored: the window system (Wayland) places windows "
         "itself\n"},
    };
    for (const auto& c : cases) {
        SetUp();
        programOptions.positioned = 1;
        programOptions.left = -100;
        programOptions.top = 50;
        FakeSetDisplaySystem(c.system, c.placesWindows);
        FakePost(WM_QUIT, 0, 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(1), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.notice) << c.system;
        // The outer rectangle's corner goes to the window as it is made.
        std::string created = LoggedCreate("Veltmoor", 1000, 400);
        created.replace(created.find(" 0 0 "), 5, " -100 50 ");
        EXPECT_EQ(CountCalls(created), 1) << c.system;
    }
}

TEST_F(OptionsTest, SummaryKeepsAnEvenSpreadOfALongRunsReadouts) {
    // 25,000 readouts of 1 to 25,000 passes per second: all of them count
    // for the extremes and the mean, one in four (the first of each four)
    // for the median once the kept ones have been thinned twice.
    programOptions.frameLimit = 1;
    ApplyStartOptions();
    for (int figure = 1; figure <= 25000; ++figure) {
        KeepReadout(figure);
    }
    LARGE_INTEGER start = {};
    LARGE_INTEGER frequency = {};
    frequency.QuadPart = 1000;
    FakeSetCounter(5000);
    testing::internal::CaptureStdout();
    PrintRunSummary(1, start, frequency);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "1 frames in 5.000 seconds: 0.2 frames per second (5000.000 ms per frame); 25000 "
              "title readouts (6250 kept for the median) in passes per second: min 1.0, median "
              "12499.0, max 25000.0; in milliseconds per pass: mean 0.428, median 0.080\n");
}

TEST_F(OptionsTest, F11TakesTheFrameOffOverTheMonitorAndBack) {
    const long style = (long)(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    const std::string noOwnerZ = Decimal(SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    Run(1, [](int pass) {
        if (pass == 2 || pass == 4) {
            FakePost(WM_KEYDOWN, VK_F11, 0);
        } else if (pass == 6) {
            FakePost(WM_QUIT, 0, 0);
        }
    });
    Calls toggles;
    for (const std::string& entry : FakeCalls()) {
        for (const char* call : {"GetWindowLongA", "SetWindowLongA", "GetWindowRect",
                                 "SetWindowPos", "MonitorFromWindow", "GetMonitorInfoA"}) {
            if (entry.rfind(call, 0) == 0) {
                toggles.push_back(entry);
            }
        }
    }
    EXPECT_EQ(toggles, (Calls{"GetWindowLongA window -16", "GetWindowRect window",
                              "MonitorFromWindow window 2", "GetMonitorInfoA monitor",
                              "SetWindowLongA window -16 " +
                                  std::to_string(style & ~(long)WS_OVERLAPPEDWINDOW),
                              "SetWindowPos window null 0 0 1920 1080 " + noOwnerZ,
                              "SetWindowLongA window -16 " + std::to_string(style),
                              "SetWindowPos window null 0 0 1016 439 " +
                                  Decimal(SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED)}));
}

TEST_F(OptionsTest, FullscreenOptionTogglesOnceAfterStartup) {
    programOptions.fullscreen = 1;
    FakePost(WM_QUIT, 0, 0);
    EXPECT_EQ(Run(1), 0);
    Calls after = CallsSince(SuccessfulStartup().size());
    ASSERT_GE(after.size(), 1u);
    EXPECT_EQ(after[0], "GetWindowLongA window -16");
    EXPECT_EQ(CountCalls("SetWindowPos window null 0 0 1920 1080 " +
                         Decimal(SWP_NOOWNERZORDER | SWP_FRAMECHANGED)),
              1);
}

// The ending signal the tests hand the shell, as the host keeps it.
int endingSignal;

TEST_F(OptionsTest, SignalCutsOnlyALimitedRunShortAndItsExitCodeSaysWhich) {
    // The port turns the signal into WM_CLOSE at the pass it comes; the
    // limit of 100 frames is reached at pass 100, its quit taken at 101.
    const struct {
        const char* name;
        long frames;
        double seconds;
        int signal;
        int atPass;
        const char* marker; // the summary's start; null: no summary
        int code;
    } cases[] = {
        {"frames, SIGTERM", 1000, 0.0, 15, 50, "cut short by SIGTERM: 51 frames in ", 143},
        {"seconds, SIGINT", 0, 100.0, 2, 50, "cut short by SIGINT: 51 frames in ", 130},
        {"after the limit", 100, 0.0, 15, 101, "100 frames in ", 0},
        {"no limit", 0, 0.0, 15, 50, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        programOptions.frameLimit = c.frames;
        programOptions.secondsLimit = c.seconds;
        endingSignal = 0;
        runEndingSignal = [] { return endingSignal; };
        int code = Run(10, [&c](int pass) {
            if (pass == c.atPass) {
                endingSignal = c.signal;
                FakePost(WM_CLOSE, 0, 0);
            }
        });
        EXPECT_EQ(code, c.code);
        if (c.marker) {
            EXPECT_EQ(output.rfind(c.marker, 0), 0u) << output;
            EXPECT_EQ(output.find("cut short", 1), std::string::npos) << output;
        } else {
            EXPECT_EQ(output, "");
        }
    }
}

} // namespace

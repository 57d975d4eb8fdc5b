// main_loop_test.cpp -- WinMain's loop against the fake platform: one message
// per pass, a frame per pass while active, the frame-rate title, quitting
// and the failed start-up.

#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/keys.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stub_scene.h"

namespace {

// A safety net for every loop test: a shell that never quits fails instead
// of hanging.
const int kMaxPasses = 30000;

class MainLoopTest : public ShellTest {
  protected:
    // Runs WinMain; `perPass` runs at the start of each pass (from 1).
    int Run(std::function<void(int)> perPass = nullptr) {
        FakeOnPeek([perPass](int pass) {
            if (perPass) {
                perPass(pass);
            }
            if (pass == kMaxPasses) {
                ADD_FAILURE() << "the loop did not end";
                FakePost(WM_QUIT, 99, 0);
            }
        });
        return WinMain(nullptr, nullptr, nullptr, SW_SHOW);
    }
};

// The log split into loop passes, each from its PeekMessageA up to the next
// one; the last pass ends before ReleaseQuadrics.
std::vector<Calls> Passes() {
    std::vector<Calls> passes;
    for (const std::string& entry : FakeCalls()) {
        if (entry == "ReleaseQuadrics") {
            break;
        }
        if (entry.rfind("PeekMessageA", 0) == 0) {
            passes.emplace_back();
        }
        if (!passes.empty()) {
            passes.back().push_back(entry);
        }
    }
    return passes;
}

std::string Dispatch(UINT message, WPARAM wParam) {
    return "DispatchMessageA window " + std::to_string(message) + " " + std::to_string(wParam) +
           " 0";
}

const std::string kPeek = "PeekMessageA window 0 0 1";
const std::string kSwap = "SwapBuffers device";

TEST_F(MainLoopTest, BurstOfMessagesTakesOnePassAndOneFrameEach) {
    // Arrow keys type no character, so no extra messages join the queue.
    const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_F7};
    for (WPARAM key : keys) {
        FakePost(WM_KEYDOWN, key, 0);
    }
    FakePost(WM_QUIT, 0, 0);

    EXPECT_EQ(Run(), 0);

    std::vector<Calls> passes = Passes();
    ASSERT_EQ(passes.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        std::string translate = "TranslateMessage window " + std::to_string(WM_KEYDOWN) + " " +
                                std::to_string(keys[i]) + " 0";
        EXPECT_EQ(passes[i],
                  (Calls{kPeek, translate, Dispatch(WM_KEYDOWN, keys[i]), "RenderFrame", kSwap}))
            << "pass " << i + 1;
    }
    // The quit message is neither translated nor dispatched, yet its pass
    // still draws and swaps.
    EXPECT_EQ(passes[5], (Calls{kPeek, "RenderFrame", kSwap}));
}

TEST_F(MainLoopTest, BurstOfTenThousandKeysThenCloseDispatchesEachOnceAndExitsWithZero) {
    const int kKeys = 10000;
    std::vector<std::string> expected;
    for (int i = 0; i < kKeys; ++i) {
        expected.push_back(Dispatch(i % 2 ? WM_KEYUP : WM_KEYDOWN, VK_F7));
    }
    expected.push_back(Dispatch(WM_CLOSE, 0));
    // Behind the size message that showing the window queued.
    EXPECT_EQ(Run([&](int pass) {
                  if (pass == 1) {
                      for (int i = 0; i < kKeys; ++i) {
                          FakePost(i % 2 ? WM_KEYUP : WM_KEYDOWN, VK_F7, 0);
                      }
                      FakePost(WM_CLOSE, 0, 0);
                  }
              }),
              0);

    const std::string size = "DispatchMessageA window " + std::to_string(WM_SIZE) + " ";
    std::vector<std::string> dispatched;
    for (const std::string& entry : FakeCalls()) {
        if (entry.rfind("DispatchMessageA", 0) == 0 && entry.rfind(size, 0) != 0) {
            dispatched.push_back(entry);
        }
    }
    EXPECT_EQ(dispatched, expected);
    EXPECT_EQ(Passes().size(), expected.size() + 2) << "one pass per message, the size, the quit";
}

TEST_F(MainLoopTest, ExitCodeIsTheQuitMessageCode) {
    FakePost(WM_QUIT, 3, 0);
    EXPECT_EQ(Run(), 3);
    EXPECT_EQ(Passes().size(), 1u);
}

TEST_F(MainLoopTest, EscapeAndEveryWayOfClosingExitWithZero) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE},
        {"close", WM_CLOSE, 0},
        {"close command", WM_SYSCOMMAND, SC_CLOSE},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakePost(c.message, c.wParam, 0);
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(CountCalls("PostQuitMessage 0"), 1);
        // The loop ends by the quit message, and the teardown runs after it.
        EXPECT_EQ(FakeCalls().back(), "UnregisterClassA OpenGL Window Class module");
    }
}

TEST_F(MainLoopTest, TitleShowsARateEveryHundredPasses) {
    // Passes 1-100 take 10 ticks each, 101-200 20 and 201-300 40, at 1000
    // ticks a second: 100, 50 and 25 passes a second.
    // titleAfter[n]: the title once pass n has run (n = 0: after start-up).
    std::vector<std::string> titleAfter;
    std::int64_t count = 0;
    Run([&titleAfter, &count](int pass) {
        titleAfter.push_back(FakeTitle());
        count += pass <= 100 ? 10 : pass <= 200 ? 20 : 40;
        FakeSetCounter(count);
        if (pass == 350) {
            FakePost(WM_QUIT, 0, 0);
        }
    });
    titleAfter.push_back(FakeTitle());
    ASSERT_EQ(titleAfter.size(), 351u);

    for (int pass = 0; pass <= 350; ++pass) {
        const char* expected = pass < 100   ? "Veltmoor"
                               : pass < 200 ? "100.0"
                               : pass < 300 ? "50.0"
                                            : "25.0";
        ASSERT_EQ(titleAfter[pass], expected) << "after pass " << pass;
    }
    EXPECT_EQ(CountCalls("SetWindowTextA window 100.0"), 1);
    EXPECT_EQ(CountCalls("SetWindowTextA window 50.0"), 1);
    EXPECT_EQ(CountCalls("SetWindowTextA window 25.0"), 1);
}

TEST_F(MainLoopTest, RateIsPassesPerSecondOfTheCounter) {
    struct Case {
        std::int64_t frequency;
        std::int64_t start;
        std::int64_t ticks; // counted over the first 100 passes
        const char* title;
    };
    const Case cases[] = {
        {1000, 0, 2000, "50.0"},
        {1000, 123456, 2000, "50.0"},                   // from the start reading
        {1000000000, 5000000000LL, 2000000000, "50.0"}, // beyond 32 bits
        {1000000, 0, 1668335, "59.9"},                  // 59.94: one decimal, rounded
        {1000, 0, 3, "33333.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SetUp();
        FakeSetFrequency(c.frequency);
        FakeSetCounter(c.start);
        Run([&c](int pass) {
            if (pass == 100) {
                FakeSetCounter(c.start + c.ticks);
                FakePost(WM_QUIT, 0, 0);
            }
        });
        EXPECT_EQ(FakeTitle(), c.title);
    }
}

TEST_F(MainLoopTest, WithoutACounterTheTitleStaysAndNothingIsDivided) {
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"frequency call fails", [] { FakeFail("QueryPerformanceFrequency"); }},
        {"frequency 0", [] { FakeSetFrequency(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        Run([](int pass) {
            if (pass == 250) {
                FakePost(WM_QUIT, 0, 0);
            }
        });
        EXPECT_EQ(FakeTitle(), "Veltmoor");
        EXPECT_EQ(CountCalls("QueryPerformanceCounter"), 0);
        for (const std::string& entry : FakeCalls()) {
            EXPECT_NE(entry.rfind("SetWindowTextA", 0), 0u) << entry;
        }
    }
}

TEST_F(MainLoopTest, MinimisedWindowDrawsNothingButTheReadoutGoesOn) {
    const WPARAM minimised = (WPARAM)1 << 16;
    FakePost(WM_ACTIVATE, WA_ACTIVE | minimised, 0);
    Run([](int pass) {
        FakeSetCounter(pass);
        if (pass == 150) {
            // Deactivated but no longer minimised: drawing resumes.
            FakePost(WM_ACTIVATE, WA_INACTIVE, 0);
        }
        if (pass == 250) {
            FakePost(WM_QUIT, 0, 0);
        }
    });

    std::vector<Calls> passes = Passes();
    ASSERT_EQ(passes.size(), 250u);
    for (size_t i = 0; i < passes.size(); ++i) {
        int pass = (int)i + 1;
        bool drawn = pass >= 150;
        int frames = 0, swaps = 0;
        for (const std::string& entry : passes[i]) {
            frames += entry == "RenderFrame";
            swaps += entry == kSwap;
        }
        ASSERT_EQ(frames, drawn ? 1 : 0) << "pass " << pass;
        ASSERT_EQ(swaps, drawn ? 1 : 0) << "pass " << pass;
    }
    EXPECT_EQ(CountCalls("SetWindowTextA window 1000.0"), 2);
}

TEST_F(MainLoopTest, FailedStartupRunsNoPassAndTearsDown) {
    StubSetSetupResult(0);
    EXPECT_EQ(Run(), 1) << "a failed start-up exits non-zero";

    EXPECT_EQ(CountCalls(kPeek), 0);
    EXPECT_EQ(CountCalls("RenderFrame"), 0);
    EXPECT_EQ(FakeTitle(), "Veltmoor");
    ASSERT_EQ(FakeMessageBoxes().size(), 1u);
    EXPECT_EQ(FakeMessageBoxes()[0].text, "Initialization failed");

    Calls startup = SuccessfulStartup();
    Calls expected(startup);
    expected.insert(expected.end(),
                    {
                        "MessageBoxA null Initialization failed Error " + Decimal(MB_ICONWARNING),
                        "QueryPerformanceFrequency",
                        "QueryPerformanceCounter",
                        "ReleaseQuadrics",
                        "wglMakeCurrent null null",
                        "wglDeleteContext context",
                        "ReleaseDC window device",
                        "DestroyWindow window",
                        "DefWindowProcA window " + Decimal(WM_DESTROY) + " 0 0",
                        "UnregisterClassA OpenGL Window Class module",
                    });
    EXPECT_EQ(FakeCalls(), expected);
}

TEST_F(MainLoopTest, StartupStopsAtTheFirstStepAndStillReleasesBeforeClosing) {
    FakeFail("RegisterClassExA");
    Run();
    EXPECT_EQ(CountCalls(kPeek), 0);
    EXPECT_EQ(CallsSince(FakeCalls().size() - 3),
              (Calls{"ReleaseQuadrics", "UnregisterClassA OpenGL Window Class module",
                     "MessageBoxA null Unable to unregister window class Error " +
                         Decimal(MB_ICONINFORMATION)}));
}

} // namespace

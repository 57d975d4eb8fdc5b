// window_test.cpp -- OpenMainWindow and CloseMainWindow against the fake
// platform: the start-up calls in order, each start-up failure with its
// message, and the teardown that reports its own failures and goes on.

#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "shell/window.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stub_scene.h"

namespace {

typedef ShellTest WindowTest;

const std::string kUnregister = "UnregisterClassA OpenGL Window Class module";
// Destroying the window sends it WM_DESTROY, which the procedure passes on.
const std::string kDestroyed = "DefWindowProcA window " + std::to_string(WM_DESTROY) + " 0 0";
// The teardown's calls when everything exists.
const Calls kFullTeardown = {"wglMakeCurrent null null",
                             "wglDeleteContext context",
                             "ReleaseDC window device",
                             "DestroyWindow window",
                             kDestroyed,
                             kUnregister};

std::string Box(const std::string& text, const std::string& caption, UINT type) {
    return "MessageBoxA null " + text + " " + caption + " " + std::to_string(type);
}

TEST_F(WindowTest, StartupMakesItsCallsInOrder) {
    appActive = 0;
    EXPECT_EQ(OpenMainWindow("Veltmoor", 1000, 400, 32), 1);

    EXPECT_EQ(FakeCalls(), SuccessfulStartup());
    EXPECT_TRUE(FakeMessageBoxes().empty());
    EXPECT_NE(appInstance, nullptr);
    EXPECT_NE(mainWindow, nullptr);
    EXPECT_NE(deviceContext, nullptr);
    EXPECT_NE(renderingContext, nullptr);
    EXPECT_EQ(FakeTitle(), "Veltmoor");
    // Showing sends an activation to the registered procedure: it is ours.
    EXPECT_EQ(appActive, 1);
}

TEST_F(WindowTest, ColourDepthReachesThePixelFormatRequest) {
    EXPECT_EQ(OpenMainWindow("Other", 640, 480, 24), 1);
    const std::string request = LoggedRequest(24);
    EXPECT_EQ(CountCalls(LoggedAdjust(640, 480)), 1);
    EXPECT_EQ(CountCalls(LoggedCreate("Other", 640, 480)), 1);
    EXPECT_EQ(CountCalls("ChoosePixelFormat device " + request), 1);
    EXPECT_EQ(CountCalls("SetPixelFormat device 1 " + request), 1);
}

TEST_F(WindowTest, EachStartupFailureShowsItsMessageStopsAndIsTornDown) {
    struct Case {
        const char* operation; // "SetupScene": the stub scene returns 0
        const char* text;
        const char* caption;
        Calls teardown; // after the start-up's failure message
        std::vector<std::string> teardownBoxes;
    };
    const Case cases[] = {
        {"RegisterClassExA",
         "Unable to register the window class",
         "Error",
         {kUnregister, Box("Unable to unregister window class", "Error", MB_ICONINFORMATION)},
         {"Unable to unregister window class"}},
        {"CreateWindowExA", "Unable to create window", "Error", {kUnregister}, {}},
        {"GetDC",
         "Unable to create device context",
         "Error",
         {"DestroyWindow window", kDestroyed, kUnregister},
         {}},
        {"ChoosePixelFormat",
         "Can't find an appropriate pixel format",
         "Error",
         {"ReleaseDC window device", "DestroyWindow window", kDestroyed, kUnregister},
         {}},
        {"SetPixelFormat",
         "Unable to set pixel format",
         "Error",
         {"ReleaseDC window device", "DestroyWindow window", kDestroyed, kUnregister},
         {}},
        {"wglCreateContext",
         "Unable to create OpenGL rendering context",
         "Error",
         {"ReleaseDC window device", "DestroyWindow window", kDestroyed, kUnregister},
         {}},
        // Making current keeps failing, so releasing the context fails too;
        // the context is deleted all the same.
        {"wglMakeCurrent",
         "Unable to activate OpenGL rendering context",
         "ERROR",
         {"wglMakeCurrent null null",
          Box("Unable to release rendering context", "Error", MB_ICONINFORMATION),
          "wglDeleteContext context", "ReleaseDC window device", "DestroyWindow window", kDestroyed,
          kUnregister},
         {"Unable to release rendering context"}},
        {"SetupScene", "Initialization failed", "Error", kFullTeardown, {}},
    };
    const Calls startup = SuccessfulStartup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        SetUp();
        if (std::string(c.operation) == "SetupScene") {
            StubSetSetupResult(0);
        } else {
            FakeFail(c.operation);
        }

        EXPECT_EQ(OpenMainWindow("Veltmoor", 1000, 400, 32), 0);

        // Every step up to the failing one ran, then only its message.
        size_t failed = 0;
        while (failed < startup.size() && startup[failed].rfind(c.operation, 0) != 0) {
            ++failed;
        }
        ASSERT_LT(failed, startup.size());
        Calls expected(startup.begin(), startup.begin() + failed + 1);
        expected.push_back(Box(c.text, c.caption, MB_OK | MB_ICONWARNING));
        EXPECT_EQ(FakeCalls(), expected);

        size_t before = FakeCalls().size();
        EXPECT_EQ(CloseMainWindow(), 1);
        EXPECT_EQ(CallsSince(before), c.teardown);

        const std::vector<FakeMessageBox>& boxes = FakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1 + c.teardownBoxes.size());
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].type, (UINT)(MB_OK | MB_ICONWARNING));
        for (size_t i = 0; i < c.teardownBoxes.size(); ++i) {
            EXPECT_EQ(boxes[1 + i].owner, nullptr);
            EXPECT_EQ(boxes[1 + i].text, c.teardownBoxes[i]);
            EXPECT_EQ(boxes[1 + i].caption, "Error");
            EXPECT_EQ(boxes[1 + i].type, (UINT)(MB_OK | MB_ICONINFORMATION));
        }
    }
}

TEST_F(WindowTest, TeardownReportsEachFailureAndGoesOn) {
    struct Case {
        std::vector<std::string> failing;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{"wglMakeCurrent"}, {"Unable to release rendering context"}},
        {{"wglDeleteContext"}, {"Unable to delete rendering context"}},
        {{"ReleaseDC"}, {"Unable to release device context"}},
        {{"DestroyWindow"}, {"Unable to destroy window"}},
        {{"UnregisterClassA"}, {"Unable to unregister window class"}},
        {{"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA"},
         {"Unable to release rendering context", "Unable to delete rendering context",
          "Unable to release device context", "Unable to destroy window",
          "Unable to unregister window class"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing.front());
        SetUp();
        ASSERT_EQ(OpenMainWindow("Veltmoor", 1000, 400, 32), 1);
        for (const std::string& operation : c.failing) {
            FakeFail(operation);
        }
        size_t before = FakeCalls().size();

        EXPECT_EQ(CloseMainWindow(), 1);

        // Every step still runs, in order, each failure reported right after it.
        Calls expected;
        size_t text = 0;
        bool destroyFails = false;
        for (const std::string& operation : c.failing) {
            destroyFails = destroyFails || operation == "DestroyWindow";
        }
        for (const std::string& call : kFullTeardown) {
            if (call == kDestroyed && destroyFails) {
                continue; // a window that stays gets no WM_DESTROY
            }
            expected.push_back(call);
            for (const std::string& operation : c.failing) {
                if (call.rfind(operation + " ", 0) == 0) {
                    expected.push_back(Box(c.texts[text++], "Error", MB_OK | MB_ICONINFORMATION));
                }
            }
        }
        EXPECT_EQ(CallsSince(before), expected);
        ASSERT_EQ(FakeMessageBoxes().size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(FakeMessageBoxes()[i].type, (UINT)(MB_OK | MB_ICONINFORMATION));
        }
    }
}

} // namespace

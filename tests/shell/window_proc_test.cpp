// window_proc_test.cpp -- MainWindowProc's message table against the fake
// platform: what each message does to appActive, whether it posts a quit
// request, whether it reaches the default handling and what it returns.

#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/keys.h"
#include "shell/window.h"
#include "tests/shell/shell_fixture.h"

namespace {

typedef ShellTest WindowProcTest;

// What the fake's default handling returns for messages it does not handle.
const LRESULT kDefault = 1234;
const WPARAM kMinimised = (WPARAM)1 << 16;
const std::string kQuit = "PostQuitMessage 0";

std::string Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return "DefWindowProcA window " + std::to_string(message) + " " + std::to_string(wParam) + " " +
           std::to_string(lParam);
}

TEST_F(WindowProcTest, MessageTable) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int activeBefore;
        int activeAfter;
        Calls calls;
        LRESULT result;
    };
    const Case cases[] = {
        {"size", WM_SIZE, 0, MAKELPARAM(800, 600), 1, 1, {}, 0},
        {"size to nothing", WM_SIZE, 0, 0, 1, 1, {}, 0},
        {"activated", WM_ACTIVATE, WA_ACTIVE, 0, 0, 1, {}, 0},
        {"deactivated, not minimised", WM_ACTIVATE, WA_INACTIVE, 0, 0, 1, {}, 0},
        {"activated but minimised", WM_ACTIVATE, WA_ACTIVE | kMinimised, 0, 1, 0, {}, 0},
        {"deactivated and minimised", WM_ACTIVATE, WA_INACTIVE | kMinimised, 0, 1, 0, {}, 0},
        {"any minimised flag", WM_ACTIVATE, (WPARAM)0xFFFF0001u, 0, 1, 0, {}, 0},
        {"close", WM_CLOSE, 0, 0, 1, 1, {kQuit}, 0},
        {"Escape", WM_KEYDOWN, VK_ESCAPE, 0, 1, 1, {kQuit}, 0},
        {"other key down", WM_KEYDOWN, VK_LEFT, 0, 1, 1, {}, 0},
        {"letter down", WM_KEYDOWN, 'A', 0, 1, 1, {}, 0},
        {"unknown key down", WM_KEYDOWN, VK_F7, 0, 1, 1, {}, 0},
        {"Escape up", WM_KEYUP, VK_ESCAPE, 0, 1, 1, {}, 0},
        {"key up", WM_KEYUP, VK_SPACE, 0, 1, 1, {}, 0},
        {"screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, 0, 1, 1, {}, 0},
        {"monitor power", WM_SYSCOMMAND, SC_MONITORPOWER, 2, 1, 1, {}, 0},
        // The low four bits are the system's own: the command is the same.
        {"screen saver, low bits set", WM_SYSCOMMAND, SC_SCREENSAVE | 1, 0, 1, 1, {}, 0},
        {"monitor power, low bits set", WM_SYSCOMMAND, SC_MONITORPOWER | 0xF, 2, 1, 1, {}, 0},
        {"close command, low bits set",
         WM_SYSCOMMAND,
         SC_CLOSE | 2,
         0,
         1,
         1,
         {Default(WM_SYSCOMMAND, SC_CLOSE | 2, 0), kQuit},
         0},
        {"the next command up",
         WM_SYSCOMMAND,
         SC_SCREENSAVE + 0x10,
         0,
         1,
         1,
         {Default(WM_SYSCOMMAND, SC_SCREENSAVE + 0x10, 0)},
         kDefault},
        {"minimise command",
         WM_SYSCOMMAND,
         SC_MINIMIZE,
         0,
         1,
         1,
         {Default(WM_SYSCOMMAND, SC_MINIMIZE, 0)},
         kDefault},
        {"maximise command",
         WM_SYSCOMMAND,
         SC_MAXIMIZE,
         0,
         1,
         1,
         {Default(WM_SYSCOMMAND, SC_MAXIMIZE, 0)},
         kDefault},
        {"restore command",
         WM_SYSCOMMAND,
         SC_RESTORE,
         0,
         1,
         1,
         {Default(WM_SYSCOMMAND, SC_RESTORE, 0)},
         kDefault},
        // The default handling turns these into WM_CLOSE, back in our procedure.
        {"close command",
         WM_SYSCOMMAND,
         SC_CLOSE,
         0,
         1,
         1,
         {Default(WM_SYSCOMMAND, SC_CLOSE, 0), kQuit},
         0},
        {"Alt+F4",
         WM_SYSKEYDOWN,
         VK_F4,
         0,
         1,
         1,
         {Default(WM_SYSKEYDOWN, VK_F4, 0), Default(WM_SYSCOMMAND, SC_CLOSE, 0), kQuit},
         0},
        // Anything else goes to the default handling unchanged.
        {"other system key",
         WM_SYSKEYDOWN,
         'X',
         -7,
         1,
         1,
         {Default(WM_SYSKEYDOWN, 'X', -7)},
         kDefault},
        {"system key up", WM_SYSKEYUP, VK_F4, 0, 1, 1, {Default(WM_SYSKEYUP, VK_F4, 0)}, kDefault},
        {"character", WM_CHAR, 'a', 1, 1, 1, {Default(WM_CHAR, 'a', 1)}, kDefault},
        {"null", WM_NULL, 5, 6, 1, 1, {Default(WM_NULL, 5, 6)}, kDefault},
        {"destroy", WM_DESTROY, 0, 0, 1, 1, {Default(WM_DESTROY, 0, 0)}, kDefault},
        {"unknown", 0x400, 0x1234, -5, 0, 0, {Default(0x400, 0x1234, -5)}, kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The default handling sends back to the registered procedure, so
        // the window must exist.
        ASSERT_EQ(OpenMainWindow("Veltmoor", 1000, 400, 32), 1);
        FakeSetDefaultResult(kDefault);
        appActive = c.activeBefore;
        size_t before = FakeCalls().size();

        EXPECT_EQ(MainWindowProc(mainWindow, c.message, c.wParam, c.lParam), c.result);

        EXPECT_EQ(appActive, c.activeAfter);
        EXPECT_EQ(CallsSince(before), c.calls);
    }
}

} // namespace

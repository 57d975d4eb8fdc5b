// platform_sdl_test.cpp -- the SDL port on a real X server (run by
// run_on_xvfb.py): the context it makes, the messages it sends and queues,
// translation, default handling, teardown and the refusal of an invisible
// video driver.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/sdl/port.h"

// X11 headers last: their macros (None, Bool, Status) would break gtest.
#include <GL/glx.h>
#include <SDL_syswm.h>

namespace {

const char kClass[] = "OpenGL Window Class";
std::vector<MSG> sent; // what reached the procedure, in order

// Records every message and leaves what the shell passes on to the default.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    sent.push_back(MessageRecord(window, message, wParam, lParam));
    if (message == WM_SYSCOMMAND || message == WM_SYSKEYDOWN) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return 0;
}

WNDCLASSEX TestClass() {
    WNDCLASSEX windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClass;
    return windowClass;
}

// The request the shell makes for 32 colour bits.
PIXELFORMATDESCRIPTOR ShellRequest() {
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 32;
    request.cDepthBits = 16;
    return request;
}

// What the native window's visual holds, as GLX reports it.
struct VisualBuffers {
    int alpha = -1, depth = -1, stencil = -1, doubleBuffered = -1;
};
VisualBuffers VisualOf(SDL_Window* sdl) {
    VisualBuffers buffers;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) {
        return buffers;
    }
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    XVisualInfo pattern = {};
    pattern.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &pattern, &count);
    if (!visual) {
        return buffers;
    }
    glXGetConfig(display, visual, GLX_ALPHA_SIZE, &buffers.alpha);
    glXGetConfig(display, visual, GLX_DEPTH_SIZE, &buffers.depth);
    glXGetConfig(display, visual, GLX_STENCIL_SIZE, &buffers.stencil);
    glXGetConfig(display, visual, GLX_DOUBLEBUFFER, &buffers.doubleBuffered);
    XFree(visual);
    return buffers;
}

// The native window's X display and id, or a null display.
SDL_SysWMinfo X11Of(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) {
        info.info.x11.display = nullptr;
    }
    return info;
}

// The title the X server holds for the window now (WM_NAME).
std::string ShownTitle(SDL_Window* sdl) {
    SDL_SysWMinfo info = X11Of(sdl);
    char* name = nullptr;
    if (!info.info.x11.display || !XFetchName(info.info.x11.display, info.info.x11.window, &name) ||
        !name) {
        return "";
    }
    std::string shown = name;
    XFree(name);
    return shown;
}

// Opens the window the way the shell does, up to a current context.
class SdlPort : public ::testing::Test {
  protected:
    void SetUp() override {
        sent.clear();
        WNDCLASSEX windowClass = TestClass();
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        window = CreateWindowExA(0, kClass, "Veltmoor", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 400,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        device = GetDC(window);
        ASSERT_NE(device, nullptr);
        PIXELFORMATDESCRIPTOR request = ShellRequest();
        int format = ChoosePixelFormat(device, &request);
        ASSERT_NE(format, 0);
        ASSERT_TRUE(SetPixelFormat(device, format, &request));
        context = wglCreateContext(device);
        ASSERT_NE(context, nullptr);
        createdNoneCurrent = SDL_GL_GetCurrentContext() == nullptr;
        ASSERT_TRUE(wglMakeCurrent(device, context));
    }

    void TearDown() override {
        wglMakeCurrent(nullptr, nullptr);
        if (context) {
            wglDeleteContext(context);
        }
        if (window) {
            ReleaseDC(window, device);
            DestroyWindow(window);
        }
        UnregisterClassA(kClass, GetModuleHandleA(nullptr));
    }

    SDL_Window* Sdl() const { return port.sdl; }

    // Takes every message already waiting, so a test sees only its own.
    void Drain() {
        SDL_PumpEvents();
        MSG message;
        while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
        }
        sent.clear();
    }

    void PushWindowEvent(Uint8 which) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(Sdl());
        event.window.event = which;
        SDL_PushEvent(&event);
    }

    void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event event = {};
        event.type = type;
        event.key.type = type;
        event.key.windowID = SDL_GetWindowID(Sdl());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    void PushText(const char* text) {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(Sdl());
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        SDL_PushEvent(&event);
    }

    HWND window = nullptr;
    HDC device = nullptr;
    HGLRC context = nullptr;
    bool createdNoneCurrent = false;
};

TEST_F(SdlPort, ContextHasTheRequestedBuffers) {
    EXPECT_TRUE(createdNoneCurrent) << "wglCreateContext must not make its context current";
    EXPECT_EQ(SDL_GL_GetCurrentContext(), reinterpret_cast<SDL_GLContext>(context));

    GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, accum = 0, aux = -1;
    GLboolean doubleBuffered = GL_FALSE;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_ACCUM_RED_BITS, &accum);
    glGetIntegerv(GL_AUX_BUFFERS, &aux);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "not a compatibility context";
    EXPECT_EQ(red, 8);
    EXPECT_EQ(green, 8);
    EXPECT_EQ(blue, 8);
    EXPECT_GE(depth, 16);
    EXPECT_EQ(stencil, 0);
    EXPECT_EQ(accum, 0);
    EXPECT_EQ(aux, 0);
    EXPECT_TRUE(doubleBuffered);

    VisualBuffers visual = VisualOf(Sdl());
    EXPECT_EQ(visual.alpha, 0);
    EXPECT_GE(visual.depth, 16);
    EXPECT_EQ(visual.stencil, 0);
    EXPECT_EQ(visual.doubleBuffered, 1);

    // 32 colour bits are three 8-bit channels and cAlphaBits 0 asks for no
    // alpha: the closest format is one without, which this X server offers
    // beside those with alpha. (The program's window tests start it on a
    // screen with no 8-bit alpha at all.)
    EXPECT_EQ(alpha, 0);

    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(SdlPort, WindowIsMadeAsAskedAndTalksToItsProcedure) {
    // Creation sent the size asked for before any native window existed.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].message, (UINT)WM_SIZE);
    EXPECT_EQ(sent[0].lParam, MAKELPARAM(1000, 400));

    // The native window, made for the pixel format, has what was asked.
    int x = -1, y = -1, width = 0, height = 0;
    SDL_GetWindowPosition(Sdl(), &x, &y);
    SDL_GetWindowSize(Sdl(), &width, &height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 400);
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl()), "Veltmoor");
    Uint32 flags = SDL_GetWindowFlags(Sdl());
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());

    sent.clear();
    ShowWindow(window, SW_SHOW);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, (UINT)WM_ACTIVATE);
    EXPECT_EQ(sent[0].wParam, (WPARAM)WA_ACTIVE);
    EXPECT_TRUE(SDL_GetWindowFlags(Sdl()) & SDL_WINDOW_SHOWN);

    SetWindowTextA(window, "59.9");
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl()), "59.9");
}

// Set as often as a minimised loop sets it (one PeekMessageA between two
// titles, nothing drawn), the title reaches the window system at most once a
// frame, and the last one set is shown within 50 ms while the loop polls.
TEST_F(SdlPort, TitlesReachTheWindowSystemAtMostOnceAFrameTheLastWithinOne) {
    ShowWindow(window, SW_SHOW);
    Drain();
    SDL_SysWMinfo info = X11Of(Sdl());
    ASSERT_NE(info.info.x11.display, nullptr);
    Display* watcher = XOpenDisplay(DisplayString(info.info.x11.display));
    ASSERT_NE(watcher, nullptr);
    const Atom name = XInternAtom(watcher, "WM_NAME", False);
    XSelectInput(watcher, info.info.x11.window, PropertyChangeMask);
    XSync(watcher, False);

    const Uint64 start = SDL_GetTicks64();
    int titles = 0;
    MSG message;
    while (SDL_GetTicks64() - start < 500) {
        SetWindowTextA(window, std::to_string(titles++).c_str());
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    }
    SetWindowTextA(window, "last");
    const Uint64 lastSet = SDL_GetTicks64();
    std::string shown;
    while ((shown = ShownTitle(Sdl())) != "last" && SDL_GetTicks64() - lastSet < 50) {
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    }
    EXPECT_EQ(shown, "last") << "not shown within 50 ms of being set";
    const Uint64 elapsed = SDL_GetTicks64() - start;

    XSync(info.info.x11.display, False);
    XSync(watcher, False);
    int changes = 0;
    while (XPending(watcher)) {
        XEvent event;
        XNextEvent(watcher, &event);
        changes += event.type == PropertyNotify && event.xproperty.atom == name;
    }
    XCloseDisplay(watcher);
    EXPECT_GT(titles, 1000) << "the loop was too slow to show anything";
    EXPECT_GE(changes, 2);
    EXPECT_LE(changes, static_cast<int>(elapsed / 10) + 2)
        << titles << " titles set in " << elapsed << " ms";
}

TEST_F(SdlPort, EventsBecomeMessages) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(Sdl(), &width, &height);
    const LPARAM size = MAKELPARAM((WORD)width, (WORD)height);
    const WPARAM minimised = (WPARAM)MAKELPARAM(WA_INACTIVE, 1);
    const struct {
        const char* what;
        std::function<void()> push;
        UINT message;
        WPARAM wParam;
        LPARAM lParam; // -1: not compared
    } cases[] = {
        {"size", [&] { PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); }, WM_SIZE, 0, size},
        {"minimised", [&] { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); }, WM_ACTIVATE, minimised,
         0},
        {"restored", [&] { PushWindowEvent(SDL_WINDOWEVENT_RESTORED); }, WM_ACTIVATE, WA_ACTIVE, 0},
        {"focus lost", [&] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, WM_ACTIVATE,
         WA_INACTIVE, 0},
        {"close", [&] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }, WM_CLOSE, 0, 0},
        {"quit",
         [&] {
             SDL_Event quit = {};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         },
         WM_CLOSE, 0, 0},
        {"escape", [&] { PushKey(SDL_KEYDOWN, SDLK_ESCAPE); }, WM_KEYDOWN, VK_ESCAPE,
         (LPARAM)1 | (LPARAM)0x01 << 16},
        {"z", [&] { PushKey(SDL_KEYDOWN, SDLK_z, KMOD_SHIFT); }, WM_KEYDOWN, 'Z', -1},
        {"digit", [&] { PushKey(SDL_KEYDOWN, SDLK_7); }, WM_KEYDOWN, '7', -1},
        {"left", [&] { PushKey(SDL_KEYDOWN, SDLK_LEFT); }, WM_KEYDOWN, VK_LEFT,
         (LPARAM)1 | (LPARAM)0x4B << 16 | (LPARAM)1 << 24}, // an extended key
        {"function key", [&] { PushKey(SDL_KEYDOWN, SDLK_F7); }, WM_KEYDOWN, VK_F7, -1},
        {"unnamed key", [&] { PushKey(SDL_KEYDOWN, SDLK_PRINTSCREEN); }, WM_KEYDOWN, kSdlUnnamedKey,
         -1},
        {"release", [&] { PushKey(SDL_KEYUP, SDLK_a); }, WM_KEYUP, 'A',
         (LPARAM)1 | (LPARAM)0x1E << 16 | (LPARAM)1 << 30 | (LPARAM)1 << 31},
        {"alt+f4", [&] { PushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT); }, WM_SYSKEYDOWN, VK_F4,
         (LPARAM)1 | (LPARAM)0x3E << 16 | (LPARAM)1 << 29},
    };
    Drain();
    for (const auto& c : cases) {
        c.push();
        MSG message = {};
        ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE)) << c.what;
        EXPECT_EQ(message.hwnd, window) << c.what;
        EXPECT_EQ(message.message, c.message) << c.what;
        EXPECT_EQ(message.wParam, c.wParam) << c.what;
        if (c.lParam != -1) {
            EXPECT_EQ(message.lParam, c.lParam) << c.what;
        }
        EXPECT_FALSE(PeekMessageA(&message, window, 0, 0, PM_REMOVE)) << c.what << ": one only";
    }

    // Events that mean nothing to the program are passed over; text with no
    // key press before it (an input method's) is posted as characters.
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(Sdl());
    SDL_PushEvent(&motion);
    PushText("x");
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, (UINT)WM_CHAR);
    EXPECT_EQ(message.wParam, (WPARAM)'x');
    EXPECT_FALSE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
}

TEST_F(SdlPort, OneMessagePerPeekAndTheQuitRequestBeforeQueuedKeys) {
    Drain();
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_b);
    MSG message = {};
    ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, (WPARAM)'A');
    PostQuitMessage(3);
    // Keys are input: the quit request comes before them, as in Win32.
    ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, (UINT)WM_QUIT);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, (WPARAM)3);
    ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, (WPARAM)'A');
    ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, (WPARAM)'B');
    EXPECT_FALSE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
}

// The program's loop on a burst: 10,000 typed keys, size changes among them,
// then the close button. The window's messages are posted and come before
// the keys (the sizes as one, the newest), so the close request ends the run
// at once with 0; every key is still queued after it, in order.
TEST_F(SdlPort, BurstOfKeysThenCloseTakesTheCloseFirst) {
    Drain();
    const int kKeys = 10000;
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (int i = 0; i < kKeys; ++i) {
        PushKey(SDL_KEYDOWN, SDLK_x);
        PushText("x");
        PushKey(SDL_KEYUP, SDLK_x);
        keys.insert(keys.end(), {{WM_KEYDOWN, 'X'}, {WM_CHAR, 'x'}, {WM_KEYUP, 'X'}});
        if (i % 1000 == 999) {
            PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        }
    }
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_SIZE, 0}, {WM_CLOSE, 0}};

    MSG message = {};
    size_t passes = 0;
    for (; passes <= expected.size() + 1; ++passes) {
        if (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
            if (message.message == WM_CLOSE) {
                PostQuitMessage(0);
            }
        }
    }
    ASSERT_EQ(message.message, (UINT)WM_QUIT) << "the burst did not end in the quit request";
    EXPECT_EQ(message.wParam, (WPARAM)0);
    EXPECT_EQ(passes, expected.size());
    std::vector<std::pair<UINT, WPARAM>> dispatched;
    for (const MSG& m : sent) {
        dispatched.emplace_back(m.message, m.wParam);
    }
    EXPECT_EQ(dispatched, expected);

    std::vector<std::pair<UINT, WPARAM>> left;
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        left.emplace_back(message.message, message.wParam);
    }
    EXPECT_EQ(left, keys);
}

// A peek that passes over what it was not asked for fills our queue; SDL
// keeps the rest. Messages the port posts meanwhile still find room, a size
// replaces the queued size (the newest wins), and nothing is lost.
TEST_F(SdlPort, FullQueueKeepsEveryMessageAndTheNewestSize) {
    Drain();
    const int kKeys = 3000; // more than our queue holds
    for (int i = 0; i < kKeys; ++i) {
        PushKey(i % 2 ? SDL_KEYUP : SDL_KEYDOWN, SDLK_F7);
    }
    MSG message = {};
    EXPECT_FALSE(PeekMessageA(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    QueueSize(window, MAKELPARAM(10, 10));
    QueuePost(MessageRecord(window, WM_ACTIVATE, WA_ACTIVE, 0));
    QueueSize(window, MAKELPARAM(20, 20));

    int keys = 0, sizes = 0, activations = 0;
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
        if (message.message == WM_SIZE) {
            ++sizes;
            EXPECT_EQ(message.lParam, MAKELPARAM(20, 20));
            EXPECT_EQ(activations, 0) << "the size keeps the place of the first";
        } else if (message.message == WM_ACTIVATE) {
            ++activations;
        } else {
            EXPECT_EQ(message.message, (UINT)(keys % 2 ? WM_KEYUP : WM_KEYDOWN)) << keys;
            ++keys;
        }
    }
    EXPECT_EQ(keys, kKeys);
    EXPECT_EQ(sizes, 1);
    EXPECT_EQ(activations, 1);
}

TEST_F(SdlPort, TranslateQueuesTheTypedCharacter) {
    Drain();
    PushKey(SDL_KEYDOWN, SDLK_LEFT); // types nothing
    PushKey(SDL_KEYDOWN, SDLK_e);
    PushText("\xC3\xA9"); // what the e key typed: U+00E9
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_x, KMOD_LALT);
    PushText("x"); // Alt combinations type nothing

    std::vector<std::pair<UINT, WPARAM>> taken;
    MSG message;
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
        taken.emplace_back(message.message, message.wParam);
        TranslateMessage(&message);
    }
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_LEFT},   {WM_KEYDOWN, 'E'}, {WM_CHAR, 0xE9},
        {WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27},     {WM_SYSKEYDOWN, 'X'},
    };
    EXPECT_EQ(taken, expected);
}

TEST_F(SdlPort, DefaultHandlingTurnsAltF4IntoClose) {
    Drain();
    MSG altF4 = MessageRecord(window, WM_SYSKEYDOWN, VK_F4, 0);
    DispatchMessageA(&altF4);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].message, (UINT)WM_SYSKEYDOWN);
    EXPECT_EQ(sent[1].message, (UINT)WM_SYSCOMMAND);
    EXPECT_EQ(sent[1].wParam, (WPARAM)SC_CLOSE);
    EXPECT_EQ(sent[2].message, (UINT)WM_CLOSE);
    EXPECT_EQ(DefWindowProcA(window, WM_KEYDOWN, 'Q', 0), 0);
}

TEST_F(SdlPort, TeardownChecksWhatItIsGiven) {
    PIXELFORMATDESCRIPTOR request = ShellRequest();
    EXPECT_FALSE(SetPixelFormat(device, 1, &request)) << "a format is set once";
    EXPECT_EQ(ChoosePixelFormat(device, &request), 1) << "the window's own format";
    EXPECT_EQ(ReleaseDC(nullptr, device), 0);
    EXPECT_FALSE(UnregisterClassA("Another Class", GetModuleHandleA(nullptr)));
    EXPECT_FALSE(UnregisterClassA(kClass, GetModuleHandleA(nullptr))) << "its window exists";

    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
    context = nullptr;
    EXPECT_EQ(ReleaseDC(window, device), 1);
    sent.clear();
    EXPECT_TRUE(DestroyWindow(window));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, (UINT)WM_DESTROY);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_FALSE(DestroyWindow(window));
    window = nullptr;
    EXPECT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
    EXPECT_FALSE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
}

// SDL fixes a native window's visual when it makes the window, so the port
// makes it once, at the pixel format, from the request: by the first
// ChoosePixelFormat, or by SetPixelFormat when no choice came before.
TEST(SdlPortRequest, TheRequestShapesTheOneNativeWindow) {
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen, then set" : "set without a choice");
        WNDCLASSEX windowClass = TestClass();
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        HWND window = CreateWindowExA(0, kClass, "Veltmoor", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(port.sdl, nullptr) << "a native window before the pixel format";
        EXPECT_FALSE(ShowWindow(window, SW_SHOW)) << "nothing to show yet";
        EXPECT_TRUE(SetWindowTextA(window, "Title")) << "the title waits for the window";

        HDC device = GetDC(window);
        PIXELFORMATDESCRIPTOR request = ShellRequest();
        request.cStencilBits = 8; // SDL's own default is none
        if (choose) {
            ASSERT_EQ(ChoosePixelFormat(device, &request), 1);
            ASSERT_NE(port.sdl, nullptr);
        }
        SDL_Window* chosen = port.sdl;
        PIXELFORMATDESCRIPTOR other = ShellRequest();
        if (choose) {
            // Later choices answer from the window there is: no second one.
            EXPECT_EQ(ChoosePixelFormat(device, &other), 1);
            EXPECT_EQ(port.sdl, chosen);
        }
        ASSERT_TRUE(SetPixelFormat(device, 1, &request));
        if (choose) {
            EXPECT_EQ(port.sdl, chosen) << "setting the format made another window";
        }
        EXPECT_EQ(VisualOf(port.sdl).stencil, 8);
        EXPECT_STREQ(SDL_GetWindowTitle(port.sdl), "Title");
        HGLRC context = wglCreateContext(device);
        EXPECT_NE(context, nullptr);
        wglDeleteContext(context);
        DestroyWindow(window);
        EXPECT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
    }
}

TEST(SdlPortRequest, OnlyRequestsItCanMeetAreChosen) {
    WNDCLASSEX windowClass = TestClass();
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    HWND window = CreateWindowExA(0, kClass, "Veltmoor", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    HDC device = GetDC(window);
    PIXELFORMATDESCRIPTOR request = ShellRequest();
    EXPECT_EQ(ChoosePixelFormat(device, &request), 1);
    request.cColorBits = 24;
    EXPECT_EQ(ChoosePixelFormat(device, &request), 1);
    request.cColorBits = 12;
    EXPECT_EQ(ChoosePixelFormat(device, &request), 0);
    request = ShellRequest();
    request.cAuxBuffers = 1;
    EXPECT_EQ(ChoosePixelFormat(device, &request), 0);
    request = ShellRequest();
    request.dwFlags = PFD_DRAW_TO_WINDOW;
    EXPECT_EQ(ChoosePixelFormat(device, &request), 0);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &request), 0);
    EXPECT_EQ(wglCreateContext(device), nullptr) << "no format set yet";
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
}

// Sets an environment variable for one scope, then puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        old_ = old ? old : "";
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    bool hadOld_;
    std::string old_;
};

TEST(SdlPortDisplay, NoDisplayFailsRegistrationUnlessTheUserNamesADriver) {
    ScopedEnv noDisplay("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    WNDCLASSEX windowClass = TestClass();
    {
        ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr);
        EXPECT_EQ(RegisterClassExA(&windowClass), 0);
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
        EXPECT_FALSE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
    }
    {
        ScopedEnv named("SDL_VIDEODRIVER", "offscreen");
        EXPECT_NE(RegisterClassExA(&windowClass), 0);
        EXPECT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
    }
}

// Last in the file: the signal stays kept for the rest of the process.
TEST(SdlPortEnding, ASignalDuringStartUpClosesTheWindowOnceItExistsAndOnlyOnce) {
    PrepareProcess();
    WNDCLASSEX windowClass = TestClass();
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    // SDL video has started: its own handlers would take the signal now.
    raise(SIGTERM);
    EXPECT_EQ(EndingSignal(), SIGTERM);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "no window to close yet";
    HWND window = CreateWindowExA(0, kClass, "Veltmoor", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 400,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    auto closes = [window] {
        int count = 0;
        MSG taken;
        for (int i = 0; i < 100 && PeekMessageA(&taken, window, 0, 0, PM_REMOVE); ++i) {
            count += taken.message == WM_CLOSE ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(closes(), 1);
    raise(SIGINT); // a second signal asks for nothing more
    EXPECT_EQ(closes(), 0);
    EXPECT_EQ(EndingSignal(), SIGTERM) << "the first signal is kept";
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
}

} // namespace

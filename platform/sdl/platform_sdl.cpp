// platform_sdl.cpp -- the SDL port: module handle, window class and the
// window itself, message boxes and the high-resolution counter.
//
// The class owns SDL's video subsystem: registering it starts SDL video,
// unregistering it unloads OpenGL and shuts SDL down. There is at most one
// class and one window.

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_port.h"

static char moduleObject;  // its address is the program's module handle
static char iconObject[2]; // the predefined icons; SDL shows its own
static char cursorObject;  // the predefined arrow, SDL's default cursor

// The registered class; an empty name means none.
static char className[128];
static WNDPROC classProcedure;
static HINSTANCE classInstance;

// The one window, from its creation until DestroyWindow.
static PlatformWindow window;
static bool windowLive;

HINSTANCE GetModuleHandleA(const char* moduleName) {
    return moduleName ? nullptr : reinterpret_cast<HINSTANCE>(&moduleObject);
}

HICON LoadIconA(HINSTANCE module, LPCSTR iconName) {
    if (module || (iconName != IDI_APPLICATION && iconName != IDI_WINLOGO)) {
        return nullptr;
    }
    return reinterpret_cast<HICON>(&iconObject[iconName == IDI_APPLICATION ? 0 : 1]);
}

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR cursorName) {
    if (module || cursorName != IDC_ARROW) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(&cursorObject);
}

// True when SDL picked a driver that shows nothing although the user did not
// ask for one: SDL falls back to these when no display is reachable.
static bool InvisibleFallback() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (named && *named) {
        return false;
    }
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Remembers the class and starts SDL video; 0 when no display is reachable.
WORD RegisterClassExA(const WNDCLASSEX* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc || className[0] ||
        std::strlen(windowClass->lpszClassName) >= sizeof className) {
        return 0;
    }
    // Closing the window reaches the procedure as WM_CLOSE; SDL would add a
    // second, separate quit event for it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return 0;
    }
    if (InvisibleFallback()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    std::strcpy(className, windowClass->lpszClassName);
    classProcedure = windowClass->lpfnWndProc;
    classInstance = windowClass->hInstance;
    return 1;
}

// Forgets the class and shuts SDL down; FALSE for an unknown class or while
// its window still exists.
BOOL UnregisterClassA(const char* name, HINSTANCE instance) {
    if (!name || !className[0] || std::strcmp(name, className) != 0 || instance != classInstance ||
        windowLive) {
        return FALSE;
    }
    className[0] = '\0';
    classProcedure = nullptr;
    classInstance = nullptr;
    SdlUnloadGl();
    SDL_Quit();
    return TRUE;
}

// SDL sizes a window by its client area and the window manager puts the
// frame around it, so the outer rectangle to ask for is the client rectangle:
// the rectangle is left as it is.
BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) {
    return rect ? TRUE : FALSE;
}

PlatformWindow* SdlWindowOf(HWND handle) {
    return windowLive && handle == &window ? &window : nullptr;
}

PlatformWindow* SdlWindowById(Uint32 windowId) {
    return windowLive && window.sdl && SDL_GetWindowID(window.sdl) == windowId ? &window : nullptr;
}

PlatformWindow* SdlOnlyWindow() {
    return windowLive ? &window : nullptr;
}

LRESULT SdlSend(PlatformWindow* target, UINT message, WPARAM wParam, LPARAM lParam) {
    return target->procedure(target, message, wParam, lParam);
}

// A client size packed as WM_SIZE wants it, each side held to 0 .. 0xFFFF.
static LPARAM PackSize(int width, int height) {
    width = width < 0 ? 0 : (width > 0xFFFF ? 0xFFFF : width);
    height = height < 0 ? 0 : (height > 0xFFFF ? 0xFFFF : height);
    return MAKELPARAM((WORD)width, (WORD)height);
}

LPARAM SdlSizeParam(SDL_Window* sdl) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    return PackSize(width, height);
}

WPARAM SdlActivateParam(SDL_Window* sdl, WORD state) {
    bool minimised = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) != 0;
    return (WPARAM)MAKELPARAM(state, minimised ? 1 : 0);
}

// Hidden until ShowWindow; ALLOW_HIGHDPI: the drawable has the screen's
// pixels (a scaled Wayland output gives twice the window size).
static const Uint32 kWindowFlags =
    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

bool SdlMakeNativeWindow(PlatformWindow* target) {
    target->sdl = SDL_CreateWindow(target->title, target->x, target->y, target->width,
                                   target->height, kWindowFlags);
    return target->sdl != nullptr;
}

// Keeps the window record and sends WM_SIZE with the client size asked for
// before it returns. The native window follows from the pixel format (see
// SdlMakeNativeWindow), since SDL on X11 fixes a window's visual, and with it
// its buffers, when it makes the window.
HWND CreateWindowExA(DWORD, LPCSTR name, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
    if (!name || !className[0] || std::strcmp(name, className) != 0 || windowLive ||
        !(style & WS_OVERLAPPEDWINDOW)) {
        return nullptr;
    }
    window = PlatformWindow{};
    std::snprintf(window.title, sizeof window.title, "%s", title ? title : "");
    window.x = x;
    window.y = y;
    window.width = width;
    window.height = height;
    window.procedure = classProcedure;
    window.device = PlatformDevice{&window, 0};
    windowLive = true;
    SDL_DisableScreenSaver();
    SdlSend(&window, WM_SIZE, 0, PackSize(width, height));
    return &window;
}

// SW_SHOW maps the window, sends WM_ACTIVATE and queues WM_SIZE with the
// drawable size, as showing a window reports its size elsewhere too: the
// loop's first pass then sets the viewport to the drawable's pixels, which on
// a high-DPI screen are more than the client size start-up asked for.
// SW_HIDE unmaps it. Returns whether the window was visible before.
BOOL ShowWindow(HWND handle, int showCommand) {
    PlatformWindow* target = SdlWindowOf(handle);
    if (!target || !target->sdl) {
        return FALSE;
    }
    BOOL wasVisible = (SDL_GetWindowFlags(target->sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(target->sdl);
        return wasVisible;
    }
    SDL_ShowWindow(target->sdl);
    SdlSend(target, WM_ACTIVATE, SdlActivateParam(target->sdl, WA_ACTIVE), 0);
    SdlPostMessage(MessageRecord(target, WM_SIZE, 0, SdlSizeParam(target->sdl)));
    return wasVisible;
}

BOOL SetForegroundWindow(HWND handle) {
    PlatformWindow* target = SdlWindowOf(handle);
    if (!target || !target->sdl) {
        return FALSE;
    }
    SDL_RaiseWindow(target->sdl);
    return TRUE;
}

// Gives the window the keyboard; returns the window that had it, or null.
HWND SetFocus(HWND handle) {
    PlatformWindow* target = SdlWindowOf(handle);
    if (!target || !target->sdl) {
        return nullptr;
    }
    HWND previous = SDL_GetKeyboardFocus() == target->sdl ? handle : nullptr;
    SDL_SetWindowInputFocus(target->sdl);
    return previous;
}

// The window while SDL gives it the keyboard, else null (another program's
// window has it).
HWND GetFocus() {
    PlatformWindow* target = SdlOnlyWindow();
    return target && target->sdl && SDL_GetKeyboardFocus() == target->sdl ? target : nullptr;
}

// Sends WM_ACTIVATE (inactive) while it has the keyboard, then WM_DESTROY;
// destroys the window and lets the screen saver run.
BOOL DestroyWindow(HWND handle) {
    PlatformWindow* target = SdlWindowOf(handle);
    if (!target) {
        return FALSE;
    }
    // The window that has the keyboard is deactivated as it goes.
    if (target->sdl && (SDL_GetWindowFlags(target->sdl) & SDL_WINDOW_INPUT_FOCUS)) {
        SdlSend(target, WM_ACTIVATE, SdlActivateParam(target->sdl, WA_INACTIVE), 0);
    }
    SdlSend(target, WM_DESTROY, 0, 0);
    SdlForgetMessages(handle);
    if (target->sdl) {
        SDL_DestroyWindow(target->sdl);
    }
    *target = PlatformWindow{};
    windowLive = false;
    SDL_EnableScreenSaver();
    return TRUE;
}

// Before the native window exists, the title waits in the record.
BOOL SetWindowTextA(HWND handle, const char* text) {
    PlatformWindow* target = SdlWindowOf(handle);
    if (!target || !text) {
        return FALSE;
    }
    if (!target->sdl) {
        std::snprintf(target->title, sizeof target->title, "%s", text);
        return TRUE;
    }
    SDL_SetWindowTitle(target->sdl, text);
    return TRUE;
}

// A message box on X11 or Wayland is drawn by a child process that SDL
// forks and waits for. A SIGINT or SIGTERM while a box is up counts as the
// user's dismissal: the handler ends the box's process, SDL's wait returns,
// and the run goes on to the exit code it would have had. Boxes that come
// after such a signal are only written to standard error. The box's process
// also dies with ours, whatever ends us.
static volatile sig_atomic_t boxUp;        // set while a box is being shown
static volatile sig_atomic_t endRequested; // a signal has dismissed a box
static pid_t boxOwner;                     // our own process id
static char childrenPath[64];              // lists the main thread's children

// Kills every child of the main thread: while a box is up, the box's process
// is the only one. Async-signal-safe calls only.
static void EndBoxProcesses() {
    int list = open(childrenPath, O_RDONLY | O_CLOEXEC);
    if (list < 0) {
        return;
    }
    char text[256];
    ssize_t length = read(list, text, sizeof text - 1);
    close(list);
    pid_t child = 0;
    for (ssize_t i = 0; i <= length; ++i) {
        if (i < length && text[i] >= '0' && text[i] <= '9') {
            child = child * 10 + (text[i] - '0');
        } else if (child > 0) {
            kill(child, SIGKILL);
            child = 0;
        }
    }
}

// SIGINT and SIGTERM while a box is up.
static void DismissBox(int) {
    int savedErrno = errno;
    endRequested = 1;
    EndBoxProcesses();
    errno = savedErrno;
}

// Runs in every child we fork; acts only in one forked for a box. The box's
// process takes the default action on signals sent to the whole group, dies
// with us, and does not start at all once a signal has asked us to end.
static void BoxProcessStarts() {
    if (!boxUp) {
        return;
    }
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (endRequested || getppid() != boxOwner) {
        _exit(1);
    }
}

// Writes "caption: text" to standard error first, so a failure is never
// silent, then shows a modal box with an OK button when a display can.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    if (endRequested) {
        return IDOK;
    }
    static bool handlerInstalled;
    if (!handlerInstalled) {
        handlerInstalled = pthread_atfork(nullptr, nullptr, BoxProcessStarts) == 0;
    }
    boxOwner = getpid();
    std::snprintf(childrenPath, sizeof childrenPath, "/proc/%d/task/%d/children", (int)boxOwner,
                  (int)boxOwner);

    Uint32 flags =
        (type & MB_ICONINFORMATION) ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
    PlatformWindow* parent = SdlWindowOf(owner);
    // SDL's own handlers would only queue a quit event that no one reads here.
    struct sigaction dismiss = {};
    dismiss.sa_handler = DismissBox;
    sigemptyset(&dismiss.sa_mask);
    sigaddset(&dismiss.sa_mask, SIGINT);
    sigaddset(&dismiss.sa_mask, SIGTERM);
    dismiss.sa_flags = SA_RESTART;
    struct sigaction interrupt, terminate;
    sigaction(SIGINT, &dismiss, &interrupt);
    sigaction(SIGTERM, &dismiss, &terminate);
    boxUp = 1;
    SDL_ShowSimpleMessageBox(flags, caption ? caption : "", text ? text : "",
                             parent ? parent->sdl : nullptr);
    boxUp = 0;
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGTERM, &terminate, nullptr);
    return IDOK; // the only button, or a signal that stood for it
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = (LONGLONG)SDL_GetPerformanceFrequency();
    return frequency->QuadPart != 0 ? TRUE : FALSE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    count->QuadPart = (LONGLONG)SDL_GetPerformanceCounter();
    return TRUE;
}

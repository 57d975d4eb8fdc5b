// window.cpp -- the SDL port: window class and the window itself, message
// boxes and the high-resolution counter.
//
// The class owns SDL's video subsystem: registering it starts SDL video,
// unregistering it unloads OpenGL and shuts SDL down. There is at most one
// class and one window.
//
// Models of Win32 (the records themselves are platform/queue/'s): the class
// and window calls; ShowWindow sending WM_ACTIVATE and returning the earlier
// visibility; DestroyWindow sending
// WM_DESTROY; SetWindowTextA (the window system is handed the newest title
// at most once a frame, so the title it shows may be up to a frame old);
// MessageBoxA returning IDOK only once the box
// is dismissed; the high-resolution counter. Differs: CreateWindowExA sends
// WM_SIZE before it returns, where Windows sends it from the first
// ShowWindow. Does not model: more than one class or window; the creation
// messages other than WM_SIZE (WM_NCCREATE,
// WM_CREATE, WM_MOVE, WM_SHOWWINDOW); a window frame (AdjustWindowRectEx
// adds none, the window manager draws it); real icons and cursors (but the
// program's own icon, resource 1 of its module, which is built in and shown
// by a window of a class that has it); message boxes with other buttons or
// results than OK.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/sdl/port.h"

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

// Whether a server takes connections on the local socket at this path (in
// the abstract namespace when abstract is set): a socket file left behind
// by a server that is gone refuses them. The connection is closed at once,
// before anything is sent, so the server shows nothing of it.
static bool ServerAnswers(const char* path, bool abstract) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    size_t length = std::strlen(path);
    size_t offset = abstract ? 1 : 0;
    if (length + offset >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path, length);
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    socklen_t size =
        (socklen_t)(offsetof(sockaddr_un, sun_path) + offset + length + (abstract ? 0 : 1));
    bool answered = connect(socket, reinterpret_cast<const sockaddr*>(&address), size) == 0;
    close(socket);
    return answered;
}

// Whether X11 or Wayland can be reached, as far as their addresses and
// sockets tell: an X display other than a local ":N" counts as reachable, a
// local one when its server answers on its socket (the abstract one X
// servers on Linux also listen on, or the file); Wayland when its server
// answers on its socket (the one WAYLAND_DISPLAY names, wayland-0 by
// default, in XDG_RUNTIME_DIR). A driver the user names (SDL_VIDEODRIVER)
// is left to SDL.
static bool DisplayReachable() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver) {
        return true;
    }
    char path[512];
    const char* x11 = SDL_getenv("DISPLAY");
    if (x11 && *x11) {
        const char* number = x11[0] == ':'                        ? x11 + 1
                             : std::strncmp(x11, "unix:", 5) == 0 ? x11 + 5
                                                                  : nullptr;
        if (!number) {
            return true;
        }
        std::snprintf(path, sizeof path, "/tmp/.X11-unix/X%.*s", (int)std::strcspn(number, "."),
                      number);
        if (ServerAnswers(path, true) || ServerAnswers(path, false)) {
            return true;
        }
    }
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (!wayland || !*wayland) {
        wayland = "wayland-0";
    }
    if (wayland[0] == '/') {
        return ServerAnswers(wayland, false);
    }
    if (runtime && *runtime) {
        std::snprintf(path, sizeof path, "%s/%s", runtime, wayland);
        return ServerAnswers(path, false);
    }
    return false;
}

// Remembers the class and starts SDL video; 0 when no display is reachable,
// after saying so first on standard error when neither X11 nor Wayland is
// there (SDL and the display libraries may add lines of their own).
WORD RegisterClassExA(const WNDCLASSEX* windowClass) {
    if (!ClassAcceptable(windowClass)) {
        return 0;
    }
    if (!DisplayReachable()) {
        std::fprintf(stderr, "No display: neither an X11 nor a Wayland display can be reached.\n");
        std::fflush(stderr);
    }
    // The window's class on X11 stays the program's name; on Wayland its
    // app_id is the desktop entry's id, so desktops pair the two (unless the
    // user has set SDL's own variables).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "veltmoor", 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", VELTMOOR_APP_ID, 0);
    // Closing the window reaches the procedure as WM_CLOSE; SDL would add a
    // second, separate quit event for it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SIGINT and SIGTERM are the host's from the start of main()
    // (SdlWindowToCloseOnSignal); SDL's handlers would take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The program's main() is our own (shell/entry.cpp), not SDL_main.
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return 0;
    }
    if (InvisibleFallback()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    RecordClass(windowClass);
    QueueSetLimits(kSdlPostedSize, kSdlInputSize);
    return 1;
}

// Forgets the class and shuts SDL down; FALSE for an unknown class or while
// its window still exists.
BOOL UnregisterClassA(const char* name, HINSTANCE instance) {
    if (!ForgetClass(name, instance)) {
        return FALSE;
    }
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

// Keeps the window record and sends WM_SIZE with the client size asked for
// before it returns. The native window follows from the pixel format (see
// SdlMakeNativeWindow), since SDL on X11 fixes a window's visual, and with it
// its buffers, when it makes the window.
HWND CreateWindowExA(DWORD, LPCSTR name, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
    HWND__* window = RecordWindow(name, title, style, x, y, width, height);
    if (!window) {
        return nullptr;
    }
    port.sdl = nullptr;
    port.titlePending = port.titleApplied = false;
    SDL_DisableScreenSaver();
    SendToWindow(window, WM_SIZE, 0, PackSize(width, height));
    return window;
}

// SW_SHOW maps the window, sends WM_ACTIVATE and queues WM_SIZE with the
// drawable size, as showing a window reports its size elsewhere too: the
// loop's first pass then sets the viewport to the drawable's pixels, which on
// a high-DPI screen are more than the client size start-up asked for.
// SW_HIDE unmaps it. Returns whether the window was visible before.
BOOL ShowWindow(HWND handle, int showCommand) {
    HWND__* target = WindowOf(handle);
    if (!target || !port.sdl) {
        return FALSE;
    }
    BOOL wasVisible = (SDL_GetWindowFlags(port.sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(port.sdl);
        return wasVisible;
    }
    SDL_ShowWindow(port.sdl);
    SendToWindow(target, WM_ACTIVATE, SdlActivateParam(port.sdl, WA_ACTIVE), 0);
    QueueSize(target, SdlSizeParam(port.sdl));
    return wasVisible;
}

BOOL SetForegroundWindow(HWND handle) {
    HWND__* target = WindowOf(handle);
    if (!target || !port.sdl) {
        return FALSE;
    }
    SDL_RaiseWindow(port.sdl);
    return TRUE;
}

// Gives the window the keyboard; returns the window that had it, or null.
HWND SetFocus(HWND handle) {
    HWND__* target = WindowOf(handle);
    if (!target || !port.sdl) {
        return nullptr;
    }
    HWND previous = SDL_GetKeyboardFocus() == port.sdl ? handle : nullptr;
    SDL_SetWindowInputFocus(port.sdl);
    return previous;
}

// The window while SDL gives it the keyboard, else null (another program's
// window has it).
HWND GetFocus() {
    HWND__* target = OnlyWindow();
    return target && port.sdl && SDL_GetKeyboardFocus() == port.sdl ? target : nullptr;
}

// Sends WM_ACTIVATE (inactive) while it has the keyboard, then WM_DESTROY;
// destroys the window and lets the screen saver run.
BOOL DestroyWindow(HWND handle) {
    HWND__* target = WindowOf(handle);
    if (!target) {
        return FALSE;
    }
    // The window that has the keyboard is deactivated as it goes.
    if (port.sdl && (SDL_GetWindowFlags(port.sdl) & SDL_WINDOW_INPUT_FOCUS)) {
        SendToWindow(target, WM_ACTIVATE, SdlActivateParam(port.sdl, WA_INACTIVE), 0);
    }
    SendToWindow(target, WM_DESTROY, 0, 0);
    if (port.sdl) {
        SDL_DestroyWindow(port.sdl);
        port.sdl = nullptr;
    }
    ForgetWindow(target);
    SDL_EnableScreenSaver();
    return TRUE;
}

// Before the native window exists, the title waits in the record; after, it
// is handed over now or within a frame (SdlFlushTitle).
BOOL SetWindowTextA(HWND handle, const char* text) {
    HWND__* target = WindowOf(handle);
    if (!target || !text) {
        return FALSE;
    }
    RecordTitle(target, text);
    if (port.sdl) {
        port.titlePending = true;
        SdlFlushTitle(target);
    }
    return TRUE;
}

// A message box on X11 or Wayland is drawn by a child process that SDL
// forks and waits for. A SIGINT or SIGTERM while a box is up counts as the
// user's dismissal: the host's handler (platform/host.h) runs ours, which
// ends the box's process, SDL's wait returns, and the run goes on to the
// exit code it would have had. Boxes that come after such a signal, or after
// one before the box, are only written to standard error. The box's process
// also dies with ours, whatever ends us. The box's state is in port.
//
// Only the processes forked for the box are ended, never another child
// (one the program inherited, say): each writes its own process id into a
// pipe made before the box, and the handler ends exactly those ids.

// Takes the ids the box processes have written so far. Once a fork for the
// box has begun, waits up to a second for the first id: the child writes it
// first thing (the wait runs out only when the fork failed, or when the
// signal came before the fork, whose child then ends itself). SDL forks one
// process per box, more on some paths; each writes its id. Async-signal-safe
// calls only.
static void TakeBoxProcessIds() {
    if (port.boxIds[0] < 0 || !port.boxForking) {
        return;
    }
    if (port.boxProcessCount == 0) {
        pollfd ready = {port.boxIds[0], POLLIN, 0};
        while (poll(&ready, 1, 1000) < 0 && errno == EINTR) {
        }
    }
    pid_t id = 0;
    while (port.boxProcessCount < kSdlMostBoxProcesses &&
           read(port.boxIds[0], &id, sizeof id) == sizeof id) {
        port.boxProcesses[port.boxProcessCount++] = id;
    }
}

// Kills each box process that is still our child and not yet reaped, so the
// id cannot belong to anything else. Async-signal-safe calls only.
static void EndBoxProcesses() {
    TakeBoxProcessIds();
    for (int i = 0; i < port.boxProcessCount; ++i) {
        siginfo_t state = {};
        if (waitid(P_PID, static_cast<id_t>(port.boxProcesses[i]), &state,
                   WEXITED | WNOHANG | WNOWAIT) == 0 &&
            state.si_pid == 0) {
            kill(port.boxProcesses[i], SIGKILL);
        }
    }
}

// Run by the host's handler of SIGINT and SIGTERM: ends a box that is up.
static void DismissBox() {
    if (port.boxUp) {
        EndBoxProcesses();
    }
}

// Runs in us before every fork: notes that a box process may be coming.
static void BoxForkBegins() {
    if (port.boxUp) {
        port.boxForking = 1;
    }
}

// Runs in every child we fork; acts only in one forked for a box. The box's
// process first writes its id for us, takes the default action on signals
// sent to the whole group, dies with us, and does not start at all once a
// signal has asked us to end.
static void BoxProcessStarts() {
    if (!port.boxUp) {
        return;
    }
    if (port.boxIds[1] >= 0) {
        const pid_t self = getpid();
        ssize_t written = write(port.boxIds[1], &self, sizeof self);
        (void)written; // without it the handler cannot end this box: it waits for it
        close(port.boxIds[1]);
        port.boxIds[1] = -1;
    }
    if (port.boxIds[0] >= 0) {
        close(port.boxIds[0]);
        port.boxIds[0] = -1;
    }
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (EndingSignal() || getppid() != port.boxOwner) {
        _exit(1);
    }
}

// Writes "caption: text" to standard error first, so a failure is never
// silent, then shows a modal box with an OK button when a display can (with
// none to reach, SDL's attempts would only add the box tools' own noise).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    if (EndingSignal() || !DisplayReachable()) {
        return IDOK;
    }
    if (!port.boxHandlerInstalled) {
        port.boxHandlerInstalled = pthread_atfork(BoxForkBegins, nullptr, BoxProcessStarts) == 0;
        SetEndingSignalAction(DismissBox);
    }
    port.boxOwner = getpid();
    // Before the box: the ids come through it. Neither end outlives an exec.
    if (pipe2(port.boxIds, O_CLOEXEC) == 0) {
        fcntl(port.boxIds[0], F_SETFL, O_NONBLOCK);
    } else {
        port.boxIds[0] = port.boxIds[1] = -1;
    }
    port.boxProcessCount = 0;
    port.boxForking = 0;

    Uint32 flags =
        (type & MB_ICONINFORMATION) ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
    HWND__* parent = WindowOf(owner);
    port.boxUp = 1;
    // A signal that came while the box was being prepared: no box.
    if (!EndingSignal()) {
        SDL_ShowSimpleMessageBox(flags, caption ? caption : "", text ? text : "",
                                 parent ? port.sdl : nullptr);
    }
    port.boxUp = 0;
    // Warning: only now, with no handler left to read them, do the ends go.
    for (int& end : port.boxIds) {
        if (end >= 0) {
            close(end);
            end = -1;
        }
    }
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

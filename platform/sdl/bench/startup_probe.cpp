// startup_probe.cpp -- a preloaded library that times start-up from outside
// a program: from the exec (VELTMOOR_PROBE_START, set by timed_exec) to the
// end of the first SDL_GL_SwapWindow, with the time spent in video start-up,
// loading OpenGL (when the program asks for it itself; SDL's own loading
// inside SDL_CreateWindow counts as window creation), window and context
// creation, showing the window, reading the .bmp files (open to close),
// uploading them, and from the last of these to the first swap (the first
// frame). At the first swap it writes one line to standard error and ends the
// process.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <GL/gl.h>

typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;

static long long Now() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static long long start;  // the exec
static long long loaded; // libraries loaded, constructors running
static long long videoInit, glLoad, windows, contexts, images, uploads, showing;
static long long firstWindow; // the first SDL_CreateWindow alone
static long long lastEnd;     // the last timed call before the swap ended
static int openImages[8] = {-1, -1, -1, -1, -1, -1, -1, -1}; // descriptors
static long long openedAt[8];
static int imagesRead; // images opened and closed again

__attribute__((constructor)) static void StartProbe() {
    loaded = Now();
    const char* given = std::getenv("VELTMOOR_PROBE_START");
    start = given ? std::atoll(given) : loaded;
}

template <typename Function> static Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

static bool IsImage(const char* path) {
    size_t length = path ? std::strlen(path) : 0;
    return length > 4 && std::strcmp(path + length - 4, ".bmp") == 0;
}

// Remembers an opened image's descriptor and when its opening began.
static int NoteOpen(int descriptor, long long began) {
    for (int i = 0; descriptor >= 0 && i < 8; ++i) {
        if (openImages[i] < 0) {
            openImages[i] = descriptor;
            openedAt[i] = began;
            break;
        }
    }
    return descriptor;
}

// Ends the timing of the image behind a descriptor that is being closed.
static void NoteClose(int descriptor) {
    for (int i = 0; descriptor >= 0 && i < 8; ++i) {
        if (openImages[i] == descriptor) {
            lastEnd = Now();
            images += lastEnd - openedAt[i];
            ++imagesRead;
            openImages[i] = -1;
        }
    }
}

// The reader opens with open(2) (also through the fortified __open_2) and
// reads through fdopen; older builds opened with fopen. All are timed from
// the open to the close of the descriptor, by fclose or close.
template <typename Open> static int TimedOpen(Open next, const char* path, int flags, int mode) {
    if (!IsImage(path)) {
        return next(path, flags, mode);
    }
    long long began = Now();
    return NoteOpen(next(path, flags, mode), began);
}

extern "C" int open(const char* path, int flags, ...) {
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    va_list rest;
    va_start(rest, flags);
    int mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, int) : 0;
    va_end(rest);
    return TimedOpen(next, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    static auto next = Next<int (*)(const char*, int, ...)>("open64");
    va_list rest;
    va_start(rest, flags);
    int mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, int) : 0;
    va_end(rest);
    return TimedOpen(next, path, flags, mode);
}

extern "C" int __open_2(const char* path, int flags) {
    static auto next = Next<int (*)(const char*, int)>("__open_2");
    return TimedOpen([](const char* p, int f, int) { return next(p, f); }, path, flags, 0);
}

extern "C" int __open64_2(const char* path, int flags) {
    static auto next = Next<int (*)(const char*, int)>("__open64_2");
    return TimedOpen([](const char* p, int f, int) { return next(p, f); }, path, flags, 0);
}

// fopen or fopen64 through next, noting an image's descriptor and when its
// open began.
static FILE* TimedFopen(FILE* (*next)(const char*, const char*), const char* path,
                        const char* mode) {
    if (!IsImage(path)) {
        return next(path, mode);
    }
    long long began = Now();
    FILE* file = next(path, mode);
    NoteOpen(file ? fileno(file) : -1, began);
    return file;
}

extern "C" FILE* fopen(const char* path, const char* mode) {
    static auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
    return TimedFopen(next, path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode) {
    static auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return TimedFopen(next, path, mode);
}

extern "C" int fclose(FILE* file) {
    static auto next = Next<int (*)(FILE*)>("fclose");
    int descriptor = file ? fileno(file) : -1;
    int result = next(file);
    NoteClose(descriptor);
    return result;
}

extern "C" int close(int descriptor) {
    static auto next = Next<int (*)(int)>("close");
    int result = next(descriptor);
    NoteClose(descriptor);
    return result;
}

extern "C" int SDL_InitSubSystem(unsigned flags) {
    static auto next = Next<int (*)(unsigned)>("SDL_InitSubSystem");
    long long began = Now();
    int result = next(flags);
    lastEnd = Now();
    videoInit += lastEnd - began;
    return result;
}

extern "C" int SDL_GL_LoadLibrary(const char* path) {
    static auto next = Next<int (*)(const char*)>("SDL_GL_LoadLibrary");
    long long began = Now();
    int result = next(path);
    lastEnd = Now();
    glLoad += lastEnd - began;
    return result;
}

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h,
                                        unsigned flags) {
    static auto next =
        Next<SDL_Window* (*)(const char*, int, int, int, int, unsigned)>("SDL_CreateWindow");
    long long began = Now();
    SDL_Window* result = next(title, x, y, w, h, flags);
    lastEnd = Now();
    long long took = lastEnd - began;
    firstWindow = windows == 0 ? took : firstWindow;
    windows += took;
    return result;
}

extern "C" SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    static auto next = Next<SDL_GLContext (*)(SDL_Window*)>("SDL_GL_CreateContext");
    long long began = Now();
    SDL_GLContext result = next(window);
    lastEnd = Now();
    contexts += lastEnd - began;
    return result;
}

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const void* pixels) {
    static auto next = Next<decltype(&glTexImage2D)>("glTexImage2D");
    long long began = Now();
    next(target, level, internalFormat, width, height, border, format, type, pixels);
    lastEnd = Now();
    uploads += lastEnd - began;
}

// Showing, raising and focusing the window, as the shell does after the context.
static void TimeShowing(const char* name, SDL_Window* window) {
    auto next = Next<void (*)(SDL_Window*)>(name);
    long long began = Now();
    next(window);
    lastEnd = Now();
    showing += lastEnd - began;
}

extern "C" void SDL_ShowWindow(SDL_Window* window) {
    TimeShowing("SDL_ShowWindow", window);
}
extern "C" void SDL_RaiseWindow(SDL_Window* window) {
    TimeShowing("SDL_RaiseWindow", window);
}

extern "C" int SDL_SetWindowInputFocus(SDL_Window* window) {
    static auto next = Next<int (*)(SDL_Window*)>("SDL_SetWindowInputFocus");
    long long began = Now();
    int result = next(window);
    lastEnd = Now();
    showing += lastEnd - began;
    return result;
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static auto next = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    long long began = Now();
    next(window);
    long long end = Now();
    auto ms = [](long long ns) { return (double)ns / 1e6; };
    std::fprintf(stderr,
                 "startup total_ms=%.3f loading_ms=%.3f video_init_ms=%.3f gl_load_ms=%.3f "
                 "windows_ms=%.3f first_window_ms=%.3f context_ms=%.3f showing_ms=%.3f "
                 "images_ms=%.3f images_read=%d upload_ms=%.3f setup_to_swap_ms=%.3f "
                 "first_swap_ms=%.3f\n",
                 ms(end - start), ms(loaded - start), ms(videoInit), ms(glLoad), ms(windows),
                 ms(firstWindow), ms(contexts), ms(showing), ms(images), imagesRead, ms(uploads),
                 ms(began - lastEnd), ms(end - began));
    std::fflush(stderr);
    _exit(0);
}

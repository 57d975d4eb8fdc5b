// frame_pacer.cpp -- preloaded into the program by bench/input_delay.py and
// the key-direction test (tests/e2e/program_test.py): each buffer swap
// returns no sooner than $VELTMOOR_FRAME_MS milliseconds after the previous
// one, so the program runs at a slow machine's frame rate.

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern "C" void SDL_GL_SwapWindow(void* window) {
    static auto forward = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    static const char* setting = std::getenv("VELTMOOR_FRAME_MS");
    static const auto period = std::chrono::milliseconds(setting ? std::atoi(setting) : 0);
    static auto last = std::chrono::steady_clock::now();
    forward(window);
    std::this_thread::sleep_until(last + period);
    last = std::chrono::steady_clock::now();
}

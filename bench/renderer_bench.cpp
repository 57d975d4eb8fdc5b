// renderer_bench.cpp -- our renderer's frame on OpenGL ES 3 (llvmpipe,
// headless) beside the same frame drawn again from buffers prepared once
// with the same shaders and state (the floor: no immediate-mode work), and
// beside Mesa's own fixed-function frame, which a module opened here draws
// on a desktop context of its own. Round after round the three are timed
// in turn, the order rotating, each finished; medians and ratios.
//
// Usage: veltmoor-bench-renderer --images=DIR [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <EGL/egl.h>

#include "bench/take_flag.h"
#include "renderer/prepared.h"
#include "renderer/renderer.h"
#include "scene/scene.h"
#include "shell/window.h"
#include "tools/harness/gl_context.h"

// Sets up our scene and a second one inside a loaded module, then times three ways of drawing
// against each other in one benchmark. Our context and the module's share one thread, so the right
// one has to be made current before its drawing starts. main saves our EGL handles, fills the
// module's function pointers, draws warm-up frames on both sides and captures the prepared frame,
// and only then runs SideBySide, which relies on all of that.
static EGLDisplay display;
static EGLSurface drawSurface, readSurface;
static EGLContext context;
static PreparedFrame* floorFrame;

// Resolved by dlsym in main; the extern "C" names there must match the module's exports.
static int (*mesaStart)(const char*, int, int);
static void (*mesaMakeCurrent)();
static void (*mesaDraw)();

// Needed after any call that made the module's context current, or our GL calls would land in that
// context.
static void MakeOursCurrent() {
    eglMakeCurrent(display, drawSurface, readSurface, context);
}

// Takes a copy because it sorts. For 4, 1, 3, 2 the middle index is 2 and the result is (2 + 3) /
// 2 = 2.5.
static double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

static double Since(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
        .count();
}

static void SideBySide(benchmark::State& state) {
    enum { kRenderer, kFloor, kMesa, kKinds };
    std::vector<double> times[kKinds], scene, flush, finish, perFloor, perMesa;
    int round = 0;
    for (auto _ : state) {
        double took[kKinds] = {};
        for (int step = 0; step < kKinds; ++step) {
            // Round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1, so no kind
            // keeps the place after the same pause.
            int kind = (round + step) % kKinds;
            if (kind == kMesa) {
                mesaMakeCurrent();
                // The clock starts after the context switch, here and below, so the switch is not
                // charged to a frame. mesaDraw ends in glFinish, so its time covers the finished
                // rendering.
                auto began = std::chrono::steady_clock::now();
                mesaDraw();
                took[kind] = Since(began);
                continue;
            }
            MakeOursCurrent();
            auto began = std::chrono::steady_clock::now();
            if (kind == kRenderer) {
                RenderFrame(); // scene, immediate mode, quadrics: CPU only
                // collected and flushed are both measured from began, so the stages are
                // differences: readings of 2, 5 and 9 ms give scene 2, flush 3 and finish 4.
                double collected = Since(began);
                RendererFlush(); // one upload, one draw per run of state
                double flushed = Since(began);
                RendererFinish();
                took[kind] = Since(began);
                scene.push_back(collected);
                flush.push_back(flushed - collected);
                finish.push_back(took[kind] - flushed);
            } else {
                RendererDrawPrepared(floorFrame);
                RendererFinish();
                took[kind] = Since(began);
            }
        }
        for (int kind = 0; kind < kKinds; ++kind) {
            times[kind].push_back(took[kind]);
        }
        // Dividing within a round lets a slow spell of the machine weigh on both sides of the
        // ratio; the medians are taken over these ratios later.
        perFloor.push_back(took[kRenderer] / took[kFloor]);
        perMesa.push_back(took[kRenderer] / took[kMesa]);
        ++round;
    }
    state.counters["renderer_ms"] = Median(times[kRenderer]);
    state.counters["floor_ms"] = Median(times[kFloor]);
    state.counters["mesa_ms"] = Median(times[kMesa]);
    state.counters["renderer_per_floor"] = Median(perFloor);
    state.counters["renderer_per_mesa"] = Median(perMesa);
    state.counters["scene_cpu_ms"] = Median(scene);
    state.counters["flush_ms"] = Median(flush);
    state.counters["finish_ms"] = Median(finish);
}

int main(int argc, char** argv) {
    std::string images = TakeFlag(&argc, argv, "images", ".");
    const int width = 1000, height = 400;

    MakeHeadlessContext(width, height);
    display = eglGetCurrentDisplay();
    drawSurface = eglGetCurrentSurface(EGL_DRAW);
    readSurface = eglGetCurrentSurface(EGL_READ);
    context = eglGetCurrentContext();
    ResizeViewport(width, height);
    char previous[PATH_MAX];
    if (!getcwd(previous, sizeof previous) || chdir(images.c_str()) != 0) {
        std::fprintf(stderr, "renderer bench: no image folder %s\n", images.c_str());
        return 1;
    }
    int ready = SetupScene();
    // chdir comes first in the test so that the old directory is restored even when the setup
    // failed. A relative image folder is used again by mesaStart below and must resolve from the
    // same place.
    if (chdir(previous) != 0 || !ready) {
        return 1;
    }

    // RTLD_NOW resolves the module's functions here, so an unresolved one fails the open and not a
    // timed round.
    void* module = dlopen(VELTMOOR_MESA_FRAME, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!module) {
        std::fprintf(stderr, "renderer bench: %s\n", dlerror());
        return 1;
    }
    mesaStart = reinterpret_cast<decltype(mesaStart)>(dlsym(module, "MesaFrameStart"));
    mesaMakeCurrent =
        reinterpret_cast<decltype(mesaMakeCurrent)>(dlsym(module, "MesaFrameMakeCurrent"));
    mesaDraw = reinterpret_cast<decltype(mesaDraw)>(dlsym(module, "MesaFrameDraw"));
    // The pointers are tested before mesaStart is called through one of them.
    if (!mesaStart || !mesaMakeCurrent || !mesaDraw || !mesaStart(images.c_str(), width, height)) {
        std::fprintf(stderr, "renderer bench: the Mesa frame module does not start\n");
        return 1;
    }

    // Both scenes past their first frames; the floor is our frame 3.
    for (int frame = 0; frame < 2; ++frame) {
        mesaMakeCurrent();
        mesaDraw();
        // Coming last in the pass, our switch also leaves our context current for the frame
        // captured after the loop.
        MakeOursCurrent();
        RenderFrame();
        RendererFinish();
    }
    // This frame is not finished like the two before it: what it collected goes to
    // RendererPrepareFrame.
    RenderFrame();
    floorFrame = RendererPrepareFrame();
    if (!floorFrame) {
        return 1;
    }

    // A fixed count gives one run of 300 rounds, so each of the three orders comes up 100 times.
    benchmark::RegisterBenchmark("SideBySide", SideBySide)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// frame_bench.cpp -- the frame on a headless llvmpipe context beside its limit:
// RenderFrame, the same frame's recorded calls replayed in immediate mode,
// and compiled once into a display list, each finished with glFinish; and
// our own CPU work (camera, colour sequence) without the rendering.
//
// Usage: veltmoor-bench-frame --calls=LIST --images=DIR [--size=WxH]
//        [--rounds=N] [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_port.h"
#include "bench/replay.h"
#include "bench/take_flag.h"
#include "platform/keys.h"
#include "scene/scene.h"
#include "shell/window.h"
#include "tools/harness/gl_context.h"

// Recorded frames 2, 3, ...: SideBySide replays the frame RenderFrame draws.
static std::vector<ReplayFrame> recorded;
static GLuint frameList;

static double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Heap allocations per iteration since `start`, as benchmark counters.
static void CountAllocations(benchmark::State& state, const AllocCounts& start) {
    AllocCounts end = CurrentAllocCounts();
    state.counters["allocs"] = benchmark::Counter((double)(end.mallocs - start.mallocs),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["news"] =
        benchmark::Counter((double)(end.news - start.news), benchmark::Counter::kAvgIterations);
}

// The program's frame, finished.
static void RenderFrameFinished(benchmark::State& state) {
    AllocCounts start = CurrentAllocCounts();
    for (auto _ : state) {
        RenderFrame();
        glFinish();
    }
    CountAllocations(state, start);
}

// The recorded frame's calls, issued from the list: no scene logic.
static void ReplayImmediate(benchmark::State& state) {
    AllocCounts start = CurrentAllocCounts();
    for (auto _ : state) {
        Replay(recorded[0]);
        glFinish();
    }
    CountAllocations(state, start);
}

// The recorded frame compiled once: the drawing without the call overhead.
static void DisplayList(benchmark::State& state) {
    AllocCounts start = CurrentAllocCounts();
    for (auto _ : state) {
        glCallList(frameList);
        glFinish();
    }
    CountAllocations(state, start);
}

// The three above taken in turn, round after round, each timed on its own
// (the order rotates): their medians and ratios share the machine's noise.
// Runs first, from frame 3, so that round r replays the very frame (r + 3)
// RenderFrame draws; the display list stays frame 2.
static void SideBySide(benchmark::State& state) {
    const int kinds = 3;
    std::vector<double> times[kinds];
    for (auto& list : times) {
        list.reserve(state.max_iterations);
    }
    std::vector<double> ratios;
    ratios.reserve(state.max_iterations);
    int round = 0;
    for (auto _ : state) {
        double took[kinds] = {};
        for (int step = 0; step < kinds; ++step) {
            int kind = (round + step) % kinds;
            auto began = std::chrono::steady_clock::now();
            if (kind == 0) {
                RenderFrame();
            } else if (kind == 1) {
                Replay(recorded[(size_t)(round + 1) % recorded.size()]);
            } else {
                glCallList(frameList);
            }
            glFinish();
            took[kind] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                    .count();
        }
        for (int kind = 0; kind < kinds; ++kind) {
            times[kind].push_back(took[kind]);
        }
        ratios.push_back(took[0] / took[1]);
        ++round;
    }
    double frame = Median(times[0]);
    double replay = Median(times[1]);
    double list = Median(times[2]);
    state.counters["frame_ms"] = frame;
    state.counters["replay_ms"] = replay;
    state.counters["list_ms"] = list;
    state.counters["frame_per_replay"] = Median(ratios);
    state.counters["frame_per_list"] = frame / list;
    state.counters["peak_rss_kib"] = (double)PeakResidentKiB();
}

// The camera's per-frame poll and update; state(0) != 0 holds Left and Up.
static void UpdateCameraOnly(benchmark::State& state) {
    double saved[6] = {cameraX, cameraY, cameraZ, lookAtX, lookAtY, lookAtZ};
    float heading = cameraHeading;
    float pitch = cameraPitch;
    BenchHoldKey(VK_LEFT, state.range(0) != 0);
    BenchHoldKey(VK_UP, state.range(0) != 0);
    AllocCounts start = CurrentAllocCounts();
    for (auto _ : state) {
        UpdateCamera();
        benchmark::DoNotOptimize(lookAtX);
    }
    CountAllocations(state, start);
    BenchHoldKey(VK_LEFT, false);
    BenchHoldKey(VK_UP, false);
    cameraX = saved[0], cameraY = saved[1], cameraZ = saved[2];
    lookAtX = saved[3], lookAtY = saved[4], lookAtZ = saved[5];
    cameraHeading = heading;
    cameraPitch = pitch;
}

// Four draws: one shininess and one colour.
static void Material() {
    benchmark::DoNotOptimize(RandomShininess());
    Color color = RandomColor();
    benchmark::DoNotOptimize(color);
}

// A frame's reseeds and draws: each group twice, with its seed and draws.
static void ColourSequence(benchmark::State& state) {
    AllocCounts start = CurrentAllocCounts();
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            SeedRandom(200);
            for (int i = 0; i < 5; ++i) {
                Material();
            }
            SeedRandom(300);
            for (int i = 0; i < 4; ++i) {
                Material();
            }
            SeedRandom(700);
            benchmark::DoNotOptimize(RandomShininess());
            Material();
            SeedRandom(400);
            Material();
            Material();
        }
    }
    CountAllocations(state, start);
}

// SetupScene with the image folder as working directory, as the program has it.
static bool SetUpSceneIn(const std::string& folder) {
    char previous[PATH_MAX];
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "frame bench: no image folder %s\n", folder.c_str());
        return false;
    }
    int result = SetupScene();
    return chdir(previous) == 0 && result;
}

static std::vector<unsigned char> ReadPixels(int width, int height) {
    std::vector<unsigned char> pixels((size_t)width * height * 4);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

static long CountDifferent(const std::vector<unsigned char>& a,
                           const std::vector<unsigned char>& b) {
    long different = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        different += std::memcmp(&a[i], &b[i], 4) != 0;
    }
    return different;
}

int main(int argc, char** argv) {
    std::string calls = TakeFlag(&argc, argv, "calls", "frame.calls");
    std::string images = TakeFlag(&argc, argv, "images", ".");
    std::string size = TakeFlag(&argc, argv, "size", "1000x400");
    int rounds = std::atoi(TakeFlag(&argc, argv, "rounds", "200").c_str());
    if (rounds <= 0) {
        rounds = 200;
    }
    int width = 0;
    int height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "frame bench: bad --size=%s\n", size.c_str());
        return 2;
    }

    MakeHeadlessContext(width, height);
    ResizeViewport(width, height);
    if (!SetUpSceneIn(images)) {
        return 1;
    }
    recorded = LoadReplayFrames(calls.c_str());
    if (recorded.empty() || recorded[0].empty()) {
        return 1;
    }
    if (recorded.size() < (size_t)rounds + 1) {
        std::fprintf(stderr, "frame bench: %d rounds need %d recorded frames, the list has %zu\n",
                     rounds, rounds + 1, recorded.size());
        return 1;
    }

    // Frames 1 and 2 by the program, then frame 2 again from the list and
    // from the display list: all three must leave the same pixels. The wire
    // group blends over what the last frame left, so each starts from black.
    RenderFrame();
    glClear(GL_COLOR_BUFFER_BIT);
    RenderFrame();
    std::vector<unsigned char> frame = ReadPixels(width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    Replay(recorded[0]);
    long replayDiffers = CountDifferent(frame, ReadPixels(width, height));
    frameList = glGenLists(1);
    glNewList(frameList, GL_COMPILE);
    Replay(recorded[0]);
    glEndList();
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(frameList);
    long listDiffers = CountDifferent(frame, ReadPixels(width, height));

    const char* threads = std::getenv("LP_NUM_THREADS");
    benchmark::AddCustomContext("size", size);
    benchmark::AddCustomContext("lp_num_threads", threads ? threads : "default");
    benchmark::AddCustomContext("recorded_frames", std::to_string(recorded.size()));
    benchmark::AddCustomContext("recorded_calls", std::to_string(recorded[0].size()));
    benchmark::AddCustomContext("replay_pixels_differing", std::to_string(replayDiffers));
    benchmark::AddCustomContext("list_pixels_differing", std::to_string(listDiffers));
    benchmark::AddCustomContext("renderer", (const char*)glGetString(GL_RENDERER));
    benchmark::AddCustomContext("gl_version", (const char*)glGetString(GL_VERSION));

    benchmark::RegisterBenchmark("SideBySide", SideBySide)
        ->Iterations(rounds)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("RenderFrame", RenderFrameFinished)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ReplayImmediate", ReplayImmediate)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("DisplayList", DisplayList)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("UpdateCamera", UpdateCameraOnly)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("ColourSequence", ColourSequence)->Unit(benchmark::kNanosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    glDeleteLists(frameList, 1);
    ReleaseQuadrics();
    DestroyHeadlessContext();
    return 0;
}

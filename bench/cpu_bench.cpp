// cpu_bench.cpp -- RenderFrame with every OpenGL and GLU call an empty
// function (null_gl.cpp): what our own code costs per frame, camera, colour
// sequence and group state advances included, and what it allocates.

#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"
#include "bench/bench_port.h"
#include "platform/keys.h"
#include "scene/scene.h"

// A whole frame's own work; state.range(0) != 0 holds Left and Up.
static void FrameLogic(benchmark::State& state) {
    BenchHoldKey(VK_LEFT, state.range(0) != 0);
    BenchHoldKey(VK_UP, state.range(0) != 0);
    AllocCounts start = CurrentAllocCounts();
    for (auto _ : state) {
        RenderFrame();
        benchmark::ClobberMemory();
    }
    AllocCounts end = CurrentAllocCounts();
    state.counters["allocs"] = benchmark::Counter((double)(end.mallocs - start.mallocs),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["news"] =
        benchmark::Counter((double)(end.news - start.news), benchmark::Counter::kAvgIterations);
    BenchHoldKey(VK_LEFT, false);
    BenchHoldKey(VK_UP, false);
}
BENCHMARK(FrameLogic)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();

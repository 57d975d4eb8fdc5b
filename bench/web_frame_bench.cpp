// web_frame_bench.cpp -- in the page: our renderer's frame on WebGL 2 beside
// the same frame drawn again from buffers prepared once with the same
// shaders and state (the floor: no immediate-mode work), as
// bench/renderer_bench.cpp does on the desktop. Round after round the two
// are timed in turn, each read back (which waits for the browser's drawing);
// the medians, their ratio and the range of the rounds' ratios go to the
// console, and how the renderer's frame divides between collecting the
// vertices and issuing the calls (the browser draws after both). Opened by
// bench/web_figures.js from the web build's bench-site/.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "renderer/prepared.h"
#include "renderer/renderer.h"
#include "scene/scene.h"
#include "shell/window.h"

static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::printf("bench: no WebGL 2 context\n");
        return 1;
    }
    ResizeViewport(1000, 400);
    if (!SetupScene()) {
        std::printf("bench: scene setup failed\n");
        return 1;
    }
    // Past the first frames' shader and upload work, as on the desktop.
    for (int i = 0; i < 20; ++i) {
        RenderFrame();
        RendererFinish();
    }
    RenderFrame();
    PreparedFrame* floorFrame = RendererPrepareFrame();
    RendererFinish();

    // WebGL's finish does not wait for the drawing, reading a pixel back
    // does; and the page's clock is coarse (0.1 ms), so ten frames are timed
    // at a time.
    const int kRounds = 40;
    const int kFramesPerRound = 10;
    unsigned char pixel[3];
    std::vector<double> ours, floor, collect, issue;
    for (int round = 0; round < kRounds; ++round) {
        double start = emscripten_get_now();
        double collecting = 0.0, issuing = 0.0;
        for (int i = 0; i < kFramesPerRound; ++i) {
            double t0 = emscripten_get_now();
            RenderFrame();
            double t1 = emscripten_get_now();
            RendererFlush();
            collecting += t1 - t0;
            issuing += emscripten_get_now() - t1;
            RendererReadPixels(0, 0, 1, 1, pixel);
        }
        double middle = emscripten_get_now();
        collect.push_back(collecting / kFramesPerRound);
        issue.push_back(issuing / kFramesPerRound);
        for (int i = 0; i < kFramesPerRound; ++i) {
            RendererDrawPrepared(floorFrame);
            RendererReadPixels(0, 0, 1, 1, pixel);
        }
        double end = emscripten_get_now();
        ours.push_back((middle - start) / kFramesPerRound);
        floor.push_back((end - middle) / kFramesPerRound);
    }
    RendererReleasePrepared(floorFrame);
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        ratios.push_back(ours[round] / floor[round]);
    }
    std::printf("bench: renderer frame %.2f ms, prepared-buffer floor %.2f ms, ratio %.3f "
                "[%.3f, %.3f] (medians of %d rounds of %d frames, each read back; the range "
                "of the rounds' ratios)\n",
                Median(ours), Median(floor), Median(ours) / Median(floor),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), kRounds, kFramesPerRound);
    std::printf("bench: of the renderer's frame, %.2f ms collecting it (RenderFrame: the "
                "scene, quadrics, vertices) and %.2f ms issuing its calls (uploads, draws)\n",
                Median(collect), Median(issue));
    return 0;
}

// record_frame.cpp -- writes the OpenGL and GLU calls of frames 2 .. COUNT+1
// as call lists, each behind a line "frame N". Frame 1 is left out: only its
// star boxes are drawn in white, every later frame is like the rest.
//
// Usage: veltmoor-bench-record IMAGE_FOLDER OUTPUT_FILE [COUNT]

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/replay.h"
#include "scene/scene.h"
#include "tests/scene/gl_recorder.h"
#include "tools/harness/frame_harness.h"

// One frame's logged calls, a line each: name, role, count, arguments.
static void WriteCalls(std::FILE* out) {
    for (const GlCall& call : GlCalls()) {
        bool isTexture = std::strcmp(call.name, "glBindTexture") == 0;
        GLuint texture = isTexture ? (GLuint)call.args[1] : 0;
        std::fprintf(out, "%s %s %d", call.name, ReplayRoleOf(call.object, texture, isTexture),
                     call.count);
        for (int i = 0; i < call.count; ++i) {
            std::fprintf(out, " %.17g", call.args[i]);
        }
        std::fputc('\n', out);
    }
}

int main(int argc, char** argv) {
    int count = argc == 4 ? std::atoi(argv[3]) : 1;
    if ((argc != 3 && argc != 4) || count < 1) {
        std::fprintf(stderr, "usage: %s IMAGE_FOLDER OUTPUT_FILE [COUNT]\n", argv[0]);
        return 2;
    }
    if (!StartHeadlessScene(argv[1])) {
        std::fprintf(stderr, "record: scene setup failed\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "record: cannot write %s\n", argv[2]);
        return 1;
    }
    RunFrames(1, 1);
    for (int frame = 2; frame <= count + 1; ++frame) {
        ClearGlCalls();
        RunFrames(frame, frame);
        std::fprintf(out, "frame %d\n", frame);
        WriteCalls(out);
    }
    std::fclose(out);
    std::printf("recorded %d frames of %zu calls (%ld more made by GLU inside them)\n", count,
                GlCalls().size(), HiddenGlCalls());
    StopHeadlessScene();
    return 0;
}

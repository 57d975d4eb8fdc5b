// record_frame.cpp -- writes the OpenGL and GLU calls of one frame (the
// second, so the star boxes take the floor grid's colour) as a call list.
//
// Usage: veltmoor-bench-record IMAGE_FOLDER OUTPUT_FILE

#include <cstdio>
#include <cstring>

#include "bench/replay.h"
#include "scene/scene.h"
#include "tests/scene/gl_recorder.h"
#include "tools/harness/frame_harness.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMAGE_FOLDER OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    if (!StartHeadlessScene(argv[1])) {
        std::fprintf(stderr, "record: scene setup failed\n");
        return 1;
    }
    RunFrames(1, 1);
    ClearGlCalls();
    RunFrames(2, 2);

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "record: cannot write %s\n", argv[2]);
        return 1;
    }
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
    std::fclose(out);
    std::printf("recorded %zu calls (%ld more made by GLU inside them)\n", GlCalls().size(),
                HiddenGlCalls());
    StopHeadlessScene();
    return 0;
}

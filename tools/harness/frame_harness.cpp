// frame_harness.cpp -- headless frames: see frame_harness.h.

#include "tools/harness/frame_harness.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <GL/gl.h>

#include "platform/fake/fake.h"
#include "platform/keys.h"
#include "scene/scene.h"
#include "shell/window.h"
#include "tools/harness/gl_context.h"

// Every key the camera polls; the script decides which are down.
static const int kCameraKeys[] = {VK_LEFT, VK_RIGHT, 'Z', 'A', VK_UP, VK_DOWN};

int StartHeadlessScene(const char* imageFolder, int width, int height) {
    MakeHeadlessContext(width, height);
    FakeReset();
    FakeSetFocus(true); // the keys the scripts hold are typed into our window
    ResizeViewport(width, height);
    char previous[PATH_MAX];
    if (!getcwd(previous, sizeof previous) || chdir(imageFolder) != 0) {
        std::fprintf(stderr, "frame harness: cannot enter image folder %s\n", imageFolder);
        std::exit(2);
    }
    int result = SetupScene();
    if (chdir(previous) != 0) {
        std::fprintf(stderr, "frame harness: cannot return to %s\n", previous);
        std::exit(2);
    }
    return result;
}

void RunFrames(int first, int last, const KeyScript& keys) {
    for (int frame = first; frame <= last; ++frame) {
        for (int key : kCameraKeys) {
            FakeSetKey(key, false);
        }
        if (keys) {
            for (int key : keys(frame)) {
                FakeSetKey(key, true);
            }
        }
        RenderFrame();
    }
    glFinish();
}

std::vector<unsigned char> ReadColorBuffer(int width, int height) {
    std::vector<unsigned char> pixels((size_t)width * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

void StopHeadlessScene() {
    ReleaseQuadrics();
    DestroyHeadlessContext();
}

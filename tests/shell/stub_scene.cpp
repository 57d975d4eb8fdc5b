// stub_scene.cpp -- the scene functions the shell calls, logging into the
// fake platform's call log instead of drawing.

#include "tests/shell/stub_scene.h"

#include "platform/fake/fake.h"
#include "scene/scene.h"

static int setupResult = 1;
static std::function<void()> setupHook;
static std::function<void()> frameHook;

void StubReset() {
    setupResult = 1;
    setupHook = nullptr;
    frameHook = nullptr;
}

void StubSetSetupResult(int result) {
    setupResult = result;
}
void StubOnSetup(std::function<void()> hook) {
    setupHook = std::move(hook);
}
void StubOnFrame(std::function<void()> hook) {
    frameHook = std::move(hook);
}

int SetupScene() {
    FakeRecord("SetupScene");
    if (setupHook) {
        setupHook();
    }
    return setupResult;
}

int RenderFrame() {
    FakeRecord("RenderFrame");
    if (frameHook) {
        frameHook();
    }
    return 1;
}

int ReleaseQuadrics() {
    FakeRecord("ReleaseQuadrics");
    return 1;
}

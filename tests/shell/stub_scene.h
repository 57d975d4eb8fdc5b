// stub_scene.h -- a stand-in for the scene in the shell tests: SetupScene,
// RenderFrame and ReleaseQuadrics only leave their names in the fake's log
// (and run the test's hooks).
#pragma once

#include <functional>

// Back to SetupScene succeeding with no hooks.
void StubReset();
// What the next SetupScene calls return.
void StubSetSetupResult(int result);
// Runs inside SetupScene, after its log entry.
void StubOnSetup(std::function<void()> hook);
// Runs inside every RenderFrame, after its log entry.
void StubOnFrame(std::function<void()> hook);

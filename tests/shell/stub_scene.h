// stub_scene.h -- a stand-in for the scene in the shell tests: SetupScene,
// RenderFrame and ReleaseQuadrics only leave their names in the fake's log.
#pragma once

#include <functional>

// Back to SetupScene succeeding with no hook.
void StubReset();
// What the next SetupScene calls return.
void StubSetSetupResult(int result);
// Runs inside SetupScene, after its log entry.
void StubOnSetup(std::function<void()> hook);

// camera_test.cpp -- the camera flown by scripted key states through the
// fake platform port: turns, tilts, movement, the world's limits and the
// look-at target.

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/fake.h"
#include "platform/keys.h"
#include "scene/scene.h"
#include "tests/scene/scene_state.h"

namespace {

const double kAny = NAN; // not checked

// Keys held for a number of frames.
struct Hold {
    int frames;
    std::vector<int> keys;
};

struct CameraCase {
    const char* name;
    std::vector<Hold> script;
    double x, z, tolerance; // eye position
    float heading, pitch;   // exact
    // The target relative to the eye: along X, up, along Z.
    double aheadX, rise, aheadZ, targetTolerance;
};

const int kCameraKeys[] = {VK_LEFT, VK_RIGHT, 'Z', 'A', VK_UP, VK_DOWN};

// clang-format off
const CameraCase kCases[] = {
    // name, script, x, z, tolerance, heading, pitch, target: aheadX, rise, aheadZ, tolerance
    {"no key: level along -Z", {{1, {}}}, 0, 10, 0, -90, 0, 0, 0, -100, 1e-3},
    {"one frame Up", {{1, {VK_UP}}}, 0, 9.6, 1e-6, -90, 0, 0, 0, -100, 1e-3},
    // 0.4 cos r with r rounded to single precision (unrounded: 5.307e-07)
    {"one frame Up, rounded heading", {{1, {VK_UP}}}, 5.0703632557798672e-07, 9.599999994039857,
     1e-14, -90, 0, 1.2675907950563918e-04, 0, -100, 1e-10},
    {"45 frames Right: along +X", {{45, {VK_RIGHT}}}, 0, 10, 0, 0, 0, 100, 0, 0, 1e-9},
    {"45 frames Left: along -X", {{45, {VK_LEFT}}}, 0, 10, 0, -180, 0, -100, 0, 0, 1e-3},
    {"225 frames Right: never wrapped", {{225, {VK_RIGHT}}}, 0, 10, 0, 360, 0, 100, 0, 0, 1e-3},
    {"into the -Z wall", {{530, {VK_UP}}}, kAny, -200, 0, -90, 0, 0, 0, -100, 1e-3},
    {"held against the -Z wall", {{530, {VK_UP}}, {70, {VK_UP}}, {20, {VK_UP, VK_LEFT}}},
     kAny, -200, 0, -130, 0, kAny, 0, kAny, 0},
    {"into the +X wall", {{45, {VK_RIGHT}}, {600, {VK_UP}}}, 200, 10, 1e-9, 0, 0, 100, 0, 0, 1e-9},
    {"Up and Down cancel", {{50, {VK_UP, VK_DOWN, VK_RIGHT}}}, 0, 10, 1e-12, 10, 0,
     kAny, 0, kAny, 0},
    {"45 frames Z: 45 degrees up", {{45, {'Z'}}}, 0, 10, 0, -90, 90, 0, 100, -100, 1e-3},
    {"90 frames Z: level again", {{90, {'Z'}}}, 0, 10, 0, -90, 180, 0, 0, -100, 1e-3},
    {"45 frames A: 45 degrees down", {{45, {'A'}}}, 0, 10, 0, -90, -90, 0, -100, -100, 1e-3},
    {"Z and A cancel", {{30, {'Z', 'A'}}}, 0, 10, 0, -90, 0, 0, 0, -100, 1e-3},
};
// clang-format on

class CameraFlight : public ::testing::TestWithParam<CameraCase> {
  protected:
    void SetUp() override {
        FakeReset();
        FakeSetFocus(true);
        ResetSceneState();
    }
};

// Runs the script frame by frame; the eye height is checked in every frame.
TEST_P(CameraFlight, ScriptedKeys) {
    const CameraCase& c = GetParam();
    for (const Hold& hold : c.script) {
        for (int key : kCameraKeys) {
            FakeSetKey(key, false);
        }
        for (int key : hold.keys) {
            FakeSetKey(key, true);
        }
        for (int frame = 0; frame < hold.frames; ++frame) {
            UpdateCamera();
            ASSERT_EQ(cameraY, 0.5);
        }
    }
    if (!std::isnan(c.x)) {
        EXPECT_NEAR(cameraX, c.x, c.tolerance);
    }
    EXPECT_NEAR(cameraZ, c.z, c.tolerance);
    EXPECT_EQ(cameraHeading, c.heading);
    EXPECT_EQ(cameraPitch, c.pitch);
    if (!std::isnan(c.aheadX)) {
        EXPECT_NEAR(lookAtX - cameraX, c.aheadX, c.targetTolerance);
        EXPECT_NEAR(lookAtZ - cameraZ, c.aheadZ, c.targetTolerance);
    }
    EXPECT_NEAR(lookAtY - cameraY, c.rise, c.targetTolerance);
}

std::string CaseName(const ::testing::TestParamInfo<CameraCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        name += std::isalnum((unsigned char)*p) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, CameraFlight, ::testing::ValuesIn(kCases), CaseName);

// Each of the six keys is polled once per frame, in this order.
TEST(CameraPolling, EachKeyOncePerFrameInOrder) {
    FakeReset();
    FakeSetFocus(true);
    UpdateCamera();
    UpdateCamera();
    std::vector<std::string> polls;
    for (const std::string& call : FakeCalls()) {
        if (call.rfind("GetAsyncKeyState", 0) == 0) {
            polls.push_back(call);
        }
    }
    std::vector<std::string> expected;
    for (int frame = 0; frame < 2; ++frame) {
        for (int key : kCameraKeys) {
            expected.push_back("GetAsyncKeyState " + std::to_string(key));
        }
    }
    EXPECT_EQ(polls, expected);
}

// Keys held while the keyboard belongs to another program (GetFocus null)
// leave the camera where it is, though the poll reports them down; once the
// keyboard is back, the same keys fly it again.
TEST(CameraPolling, KeysCountOnlyWhileTheKeyboardIsOurs) {
    FakeReset();
    ResetSceneState();
    for (int key : kCameraKeys) {
        FakeSetKey(key, key == VK_RIGHT || key == VK_UP || key == 'Z');
    }
    UpdateCamera();
    EXPECT_EQ(cameraHeading, -90.0f);
    EXPECT_EQ(cameraPitch, 0.0f);
    EXPECT_EQ(cameraZ, 10.0);
    FakeSetFocus(true);
    UpdateCamera();
    EXPECT_EQ(cameraHeading, -88.0f);
    EXPECT_EQ(cameraPitch, 2.0f);
    EXPECT_LT(cameraZ, 10.0);
}

} // namespace

// scene_state.cpp -- a copy of the scene's variables taken before main()
// (they are constant-initialised), written back on demand.

#include "tests/scene/scene_state.h"

#include "scene/scene.h"

namespace {

struct SceneState {
    double cameraX, cameraY, cameraZ, lookAtX, lookAtY, lookAtZ;
    float cameraHeading, cameraPitch, sceneAngle;
    std::uint32_t randomState;
    float pulseScale, pulseStep, rocketX, rocketZ, flameScroll;
};

// Filled by position, so the order must match the struct; two swapped floats would compile
// unnoticed.
const SceneState initial = {cameraX,    cameraY,       cameraZ,     lookAtX,    lookAtY,
                            lookAtZ,    cameraHeading, cameraPitch, sceneAngle, randomState,
                            pulseScale, pulseStep,     rocketX,     rocketZ,    flameScroll};

} // namespace

// The copy is const, so this can run before any number of tests. A variable added to the scene
// needs a member, an initialiser and a line here, or its value carries over into the next test.
// Quadrics, texture names and OpenGL's own state are left as they are.
void ResetSceneState() {
    cameraX = initial.cameraX;
    cameraY = initial.cameraY;
    cameraZ = initial.cameraZ;
    lookAtX = initial.lookAtX;
    lookAtY = initial.lookAtY;
    lookAtZ = initial.lookAtZ;
    cameraHeading = initial.cameraHeading;
    cameraPitch = initial.cameraPitch;
    sceneAngle = initial.sceneAngle;
    randomState = initial.randomState;
    pulseScale = initial.pulseScale;
    pulseStep = initial.pulseStep;
    rocketX = initial.rocketX;
    rocketZ = initial.rocketZ;
    flameScroll = initial.flameScroll;
}

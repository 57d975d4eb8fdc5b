// camera.cpp -- the camera flown with the arrow keys, Z and A.

#include <cmath>

#include "platform/keys.h"
#include "scene/scene.h"

double cameraX = 0.0;
double cameraY = 0.5;
double cameraZ = 10.0;
double lookAtX, lookAtY, lookAtZ;
float cameraHeading = -90.0f;
float cameraPitch = 0.0f;

static const double kTurnStep = 2.0;
static const float kMoveStep = 0.4f;
static const double kLimit = 200.0;
static const double kLookDistance = 100.0;
static const double kDegreesToRadians = 3.14159 / 180.0;

// Whether the keyboard is ours this frame: keys typed into another
// program's window never fly the camera, although the key poll itself is
// global on Windows.
static bool keyboardOurs;

static bool KeyDown(int virtualKey) {
    return GetAsyncKeyState(virtualKey) < 0 && keyboardOurs;
}

// Called first in every frame; all steps are per frame.
void UpdateCamera() {
    keyboardOurs = GetFocus() != nullptr;
    if (KeyDown(VK_LEFT)) {
        cameraHeading = (float)(cameraHeading - kTurnStep);
    }
    if (KeyDown(VK_RIGHT)) {
        cameraHeading = (float)(cameraHeading + kTurnStep);
    }
    if (KeyDown('Z')) {
        cameraPitch = (float)(cameraPitch + kTurnStep);
    }
    if (KeyDown('A')) {
        cameraPitch = (float)(cameraPitch - kTurnStep);
    }

    // The heading in radians, held in single precision, after the turns.
    float heading = (float)(cameraHeading * kDegreesToRadians);

    if (KeyDown(VK_UP)) {
        cameraZ += kMoveStep * std::sin((double)heading);
        cameraX += kMoveStep * std::cos((double)heading);
    }
    if (KeyDown(VK_DOWN)) {
        cameraZ -= kMoveStep * std::sin((double)heading);
        cameraX -= kMoveStep * std::cos((double)heading);
    }

    if (cameraX < -kLimit) {
        cameraX = -kLimit;
    } else if (cameraX > kLimit) {
        cameraX = kLimit;
    }
    if (cameraZ < -kLimit) {
        cameraZ = -kLimit;
    } else if (cameraZ > kLimit) {
        cameraZ = kLimit;
    }

    lookAtX = cameraX + kLookDistance * std::cos((double)heading);
    lookAtZ = cameraZ + kLookDistance * std::sin((double)heading);
    lookAtY = cameraY + kLookDistance * std::sin(cameraPitch * kDegreesToRadians);
}

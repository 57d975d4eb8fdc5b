// frame_harness.h -- real frames without a window, for tests, tools and
// benchmarks: a headless GL context, the projection and the scene set up,
// frames run with a scripted key state, the colour buffer read back.
//
// Link with frame_harness (it brings scene, shell and the fake platform
// port, whose key states the script sets).
#pragma once

#include <functional>
#include <vector>

// The keys held in one frame (virtual-key codes from platform/keys.h).
typedef std::vector<int> HeldKeys;
// Which keys are held in frame n (counted from 1).
typedef std::function<HeldKeys(int frame)> KeyScript;

// Makes the headless context of the given size current, sets the projection
// and runs SetupScene with imageFolder as the working directory (the images
// are read by relative name); the previous working directory is restored.
// Returns SetupScene's result. Call once per process.
int StartHeadlessScene(const char* imageFolder, int width = 1000, int height = 400);
// Runs frames first .. last (numbered from 1 since the start), each with the
// keys the script holds in it; a null script holds nothing.
void RunFrames(int first, int last, const KeyScript& keys = nullptr);
// The colour buffer as tightly packed RGB rows, bottom row first.
std::vector<unsigned char> ReadColorBuffer(int width = 1000, int height = 400);
// Releases the quadrics and the context.
void StopHeadlessScene();

// scene_state.h -- puts the scene's program-wide variables back to their
// values at program start, so tests in one process start alike.
#pragma once

// Camera, scene angle, colour sequence, pulse, rocket and flame, as they were
// before main() ran.
void ResetSceneState();

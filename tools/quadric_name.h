// quadric_name.h -- which of the scene's quadric variables holds a quadric,
// by name, for call logs and recorded call lists (tests, benchmarks).
#pragma once

#include "scene/scene.h"

// "plain", "wire", "textured" or "flat"; null for a null quadric or one
// that none of them holds.
inline const char* QuadricName(const void* quadric) {
    if (!quadric) {
        return nullptr;
    }
    if (quadric == plainQuadric) {
        return "plain";
    }
    if (quadric == wireQuadric) {
        return "wire";
    }
    if (quadric == texturedQuadric) {
        return "textured";
    }
    return quadric == flatQuadric ? "flat" : nullptr;
}

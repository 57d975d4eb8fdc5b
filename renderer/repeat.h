// repeat.h -- a quadric call that comes again as it came in the last frame:
// the same shape, arguments and current values at the same place in the
// frame emits the same vertices and indices, which the renderer's arrays
// still hold, so they are taken as they are instead of being worked out
// again. quadric.cpp asks before it emits.
#pragma once

#include <GL/gl.h>

// Everything of one gluCylinder, gluDisk or gluSphere call its vertices
// come from, besides the current values the renderer holds.
struct QuadricShape {
    int shape; // 0 cylinder, 1 disk, 2 sphere
    GLenum drawStyle, normals;
    bool texture;
    double a, b, c; // the call's lengths (radii, height), 0 where it has fewer
    int slices, stacks;
};

// True when the call repeats the last frame's at this place and has been
// taken as it was (its draw opened, its vertices and indices counted, the
// current normal and texture coordinate left as it left them). False when
// the quadric has to emit: then call QuadricEmitted after it has.
bool RepeatQuadric(const QuadricShape& call);
void QuadricEmitted();

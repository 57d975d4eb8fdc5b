// stack_depths.h -- the depths of the matrix and attribute stacks and the
// matrix mode, to compare before and after a piece of drawing.
#pragma once

#include <array>

#include <GL/gl.h>

// Modelview, projection, texture and attribute stack depths; the matrix mode.
inline std::array<GLint, 5> StackDepths() {
    std::array<GLint, 5> depths;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depths[0]);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depths[1]);
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depths[2]);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depths[3]);
    glGetIntegerv(GL_MATRIX_MODE, &depths[4]);
    return depths;
}

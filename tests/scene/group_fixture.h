// group_fixture.h -- what the group tests share: a headless context with the
// scene set up, the state a group is entered with, a reference colour
// sequence, and builders and a comparison for expected call lists.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "scene/scene.h"
#include "tests/scene/gl_recorder.h"

// Makes the context and runs SetupScene once per process; before every test
// puts the scene's variables back to their start values, enters the state the
// frame hands to a group (modelview mode with a view on it, blending and
// texturing off, smooth shading) and clears the call log.
class GroupTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
};

// The colour sequence as its definition states it, for expected values.
struct ReferenceSequence {
    std::uint32_t state;
    int Next();
    // glMateriali with a random shininess, then glColor3f with a random colour
    // taken blue, green, red.
    std::vector<GlCall> Material();
};

GlCall Translate(float x, float y, float z);
GlCall Rotate(float angle, float x, float y, float z);
GlCall Scale(float x, float y, float z);
GlCall Shininess(int value);
GlCall Colour(float red, float green, float blue);
GlCall Cylinder(GLUquadric* quadric, double base, double top, double height, int slices,
                int stacks);
GlCall Disk(GLUquadric* quadric, double inner, double outer, int slices, int loops);
GlCall Sphere(GLUquadric* quadric, double radius, int slices, int stacks);

// Appends one object: push, its material calls, its transforms, its shape, pop.
void AddObject(std::vector<GlCall>& calls, const std::vector<GlCall>& material,
               const std::vector<GlCall>& transforms, const GlCall& shape);

// Equal lists, or the first difference with its position.
::testing::AssertionResult SameCalls(const std::vector<GlCall>& actual,
                                     const std::vector<GlCall>& expected);

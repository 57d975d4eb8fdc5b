// group_state_test.cpp -- what every group leaves behind in the real OpenGL
// state, and a check that the recorder logs only the caller's calls while
// still drawing through Mesa.

#include <array>
#include <functional>

#include <GL/gl.h>
#include <GL/glu.h>

#include "tests/scene/group_fixture.h"
#include "tests/scene/stack_depths.h"

namespace {

// The OpenGL state a group must hand back unchanged.
struct Snapshot {
    std::array<GLfloat, 16> modelview, texture;
    std::array<GLfloat, 4> colour;
    std::array<GLfloat, 3> normal;
    std::array<GLint, 5> depths; // modelview, projection, texture, attribute stacks; mode

    static Snapshot Take() {
        Snapshot s;
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview.data());
        glGetFloatv(GL_TEXTURE_MATRIX, s.texture.data());
        glGetFloatv(GL_CURRENT_COLOR, s.colour.data());
        glGetFloatv(GL_CURRENT_NORMAL, s.normal.data());
        s.depths = StackDepths();
        return s;
    }
};

struct GroupCase {
    const char* name;
    std::function<void()> draw;
};

class GroupLeaves : public GroupTest, public ::testing::WithParamInterface<GroupCase> {};

// Entered with an odd colour, normal and texture matrix, so that a group
// resetting them to defaults would show.
TEST_P(GroupLeaves, StateAsFoundBlendingOffSmoothShading) {
    glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
    glNormal3f(0.6f, 0.0f, 0.8f);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.25f, 0.5f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(1.0f, -1.0f, 1.0f); // as in the mirrored pass
    Snapshot before = Snapshot::Take();

    GetParam().draw();

    Snapshot after = Snapshot::Take();
    EXPECT_EQ(after.modelview, before.modelview);
    EXPECT_EQ(after.texture, before.texture);
    EXPECT_EQ(after.colour, before.colour);
    EXPECT_EQ(after.normal, before.normal);
    EXPECT_EQ(after.depths, before.depths);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_SMOOTH);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    glPopMatrix();
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupLeaves,
                         ::testing::Values(GroupCase{"plain", [] { DrawPlainGroup(45); }},
                                           GroupCase{"wire", [] { DrawWireGroup(45); }},
                                           GroupCase{"flat", [] { DrawFlatGroup(); }},
                                           GroupCase{"rocket", [] { DrawRocketGroup(45); }}),
                         [](const ::testing::TestParamInfo<GroupCase>& info) {
                             return info.param.name;
                         });

// The rocket's own leftovers: the fire texture bound and shininess 128.
TEST_F(GroupTest, RocketLeavesFireTextureAndShininess128) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 7);
    DrawRocketGroup(0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLuint)bound, fireTexture);
    EXPECT_NE(fireTexture, rocketTexture);
    GLfloat front = 0, back = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &front);
    glGetMaterialfv(GL_BACK, GL_SHININESS, &back);
    EXPECT_EQ(front, 128.0f);
    EXPECT_EQ(back, 128.0f);
}

// A GLU shape is one logged call; GLU's own glBegin/glVertex... reach the
// recorder too but are only forwarded, and the shape is really drawn.
TEST_F(GroupTest, RecorderLogsGluShapeOnceAndDraws) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glPushMatrix();
    glTranslatef(0, 0.5f, 0);
    ClearGlCalls();
    gluDisk(plainQuadric, 0, 2, 16, 1);
    EXPECT_TRUE(SameCalls(GlCalls(), {Disk(plainQuadric, 0, 2, 16, 1)}));
    EXPECT_GT(HiddenGlCalls(), 16);
    glPopMatrix();
    glEnable(GL_LIGHTING);
    GLubyte centre[3] = {};
    glReadPixels(500, 200, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, centre);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 255);
}

} // namespace

// group_fixture.cpp -- the shared set-up of the group tests and the helpers
// for expected call lists.

#include "tests/scene/group_fixture.h"

#include <cstring>

#include <GL/gl.h>
#include <GL/glu.h>

#include "tests/scene/scene_state.h"
#include "tools/harness/gl_context.h"

// Prepares a GL context and scene once for the group tests, resets the state before each test, and
// builds the call lists they expect. A test draws after SetUp has emptied the log, then compares
// the log through SameCalls with a list assembled by AddObject from the small call builders.
// ReferenceSequence supplies the expected materials and advances with every draw, so they must be
// requested in drawing order.
void GroupTest::SetUpTestSuite() {
    static bool ready = false;
    if (ready) {
        return;
    }
    MakeHeadlessContext(1000, 400);
    glViewport(0, 0, 1000, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 2.5, 0.1, 2500.0);
    glMatrixMode(GL_MODELVIEW);
    // A failed assertion returns from here with ready still false, so a later suite using this
    // fixture tries again.
    ASSERT_EQ(SetupScene(), 1);
    ready = true;
}

void GroupTest::SetUp() {
    ResetSceneState();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.5, 10.0, 0.0, 0.5, -90.0, 0.0, 1.0, 0.0);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glShadeModel(GL_SMOOTH);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    // Has to come last: the GL calls above pass through the recorder too and would otherwise head
    // the test's log.
    ClearGlCalls();
}

// Steps the state, then returns its bits 16 to 30, a value from 0 to 32767. State 1 becomes
// 2745024 and yields 41.
int ReferenceSequence::Next() {
    state = state * 214013u + 2531011u;
    return (int)((state >> 16) & 0x7FFF);
}

std::vector<GlCall> ReferenceSequence::Material() {
    const std::uint32_t scaleBits = 0x38000100; // 1/32767 in single precision
    float scale;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    // A draw has at most 15 bits: the single-precision product is the exact
    // product rounded once.
    int shininess = Next() % 128;
    // Separate statements fix the draw order as shininess, blue, green, red; draws written as
    // arguments of one call could run in any order. The largest draw, 32767, rounds to exactly
    // 1.0f.
    float blue = (float)Next() * scale;
    float green = (float)Next() * scale;
    float red = (float)Next() * scale;
    return {Shininess(shininess), Colour(red, green, blue)};
}

GlCall Translate(float x, float y, float z) {
    return Gl("glTranslatef", {x, y, z});
}
GlCall Rotate(float angle, float x, float y, float z) {
    return Gl("glRotatef", {angle, x, y, z});
}
GlCall Scale(float x, float y, float z) {
    return Gl("glScalef", {x, y, z});
}
GlCall Shininess(int value) {
    return Gl("glMateriali", {GL_FRONT_AND_BACK, GL_SHININESS, (double)value});
}
// Float parameters round a literal just as glColor3f does before it is logged; 0.7 given to Gl as
// a double would not match.
GlCall Colour(float red, float green, float blue) {
    return Gl("glColor3f", {red, green, blue});
}

// GLU takes its sizes as doubles, so these stay unrounded.
GlCall Cylinder(GLUquadric* quadric, double base, double top, double height, int slices,
                int stacks) {
    return Gl("gluCylinder", {base, top, height, (double)slices, (double)stacks}, quadric);
}
GlCall Disk(GLUquadric* quadric, double inner, double outer, int slices, int loops) {
    return Gl("gluDisk", {inner, outer, (double)slices, (double)loops}, quadric);
}
GlCall Sphere(GLUquadric* quadric, double radius, int slices, int stacks) {
    return Gl("gluSphere", {radius, (double)slices, (double)stacks}, quadric);
}

// Transforms apply in list order within one matrix push and pop, so nothing carries over to the
// next object.
void AddObject(std::vector<GlCall>& calls, const std::vector<GlCall>& material,
               const std::vector<GlCall>& transforms, const GlCall& shape) {
    calls.push_back(Gl("glPushMatrix"));
    calls.insert(calls.end(), material.begin(), material.end());
    calls.insert(calls.end(), transforms.begin(), transforms.end());
    calls.push_back(shape);
    calls.push_back(Gl("glPopMatrix"));
}

::testing::AssertionResult SameCalls(const std::vector<GlCall>& actual,
                                     const std::vector<GlCall>& expected) {
    // The shared length is checked first, so a stray call is reported where the lists diverge, not
    // just as a size difference.
    size_t common = actual.size() < expected.size() ? actual.size() : expected.size();
    for (size_t i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            return ::testing::AssertionFailure()
                   << "call " << i << " is " << actual[i] << ", expected " << expected[i];
        }
    }
    if (actual.size() != expected.size()) {
        auto failure = ::testing::AssertionFailure();
        failure << actual.size() << " calls, expected " << expected.size();
        // With 5 actual and 3 expected calls, common is 3 and actual[3] is the first extra.
        if (actual.size() > common) {
            failure << "; first extra: " << actual[common];
        } else {
            failure << "; first missing: " << expected[common];
        }
        return failure;
    }
    return ::testing::AssertionSuccess();
}

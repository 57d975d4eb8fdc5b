// showcase_test.cpp -- the plain, wire-frame and flat groups at the OpenGL/GLU
// boundary: every object's push and pop, material, transforms and shape, for
// several angles; the published materials; the hourglass pulse.

#include <cmath>

#include "tests/scene/group_fixture.h"

namespace {

// The angle-driven values as the groups must pass them.
struct AngleCase {
    float angle;
    float ringTurn;  // 10 x angle
    float bobHeight; // 3 + sin(angle x 0.0349065587)
    float tumble;    // 2 x angle
};

const AngleCase kAngles[] = {
    {0, 0, 3, 0},
    {45, 450, 4, 90},
    {90, 900, 3.00000238f, 180},
    {135, 1350, 2, 270},
    {360, 3600, 2.99999046f, 720},
};

class ShowcaseGroup : public GroupTest, public ::testing::WithParamInterface<AngleCase> {};

std::vector<GlCall> ExpectedPlainGroup(const AngleCase& c) {
    ReferenceSequence draws{200};
    std::vector<GlCall> calls = {Gl("glPushAttrib", {GL_CURRENT_BIT})};
    AddObject(calls, draws.Material(), {Translate(-25, 0, -4), Rotate(-90, 1, 0, 0)},
              Cylinder(plainQuadric, 1, 1, 3, 32, 4));
    AddObject(calls, draws.Material(), {Translate(5, 0, 3), Rotate(-90, 1, 0, 0)},
              Cylinder(plainQuadric, 2, 0.5, 2, 32, 4));
    AddObject(calls, draws.Material(), {Translate(50, 1.5, -20), Rotate(c.ringTurn, 0, 1, 0)},
              Disk(plainQuadric, 0.7, 1, 32, 4));
    AddObject(calls, draws.Material(), {Translate(-150, 0.5, 0), Rotate(-90, 1, 0, 0)},
              Cylinder(plainQuadric, 1, 0, 2, 32, 2));
    AddObject(calls, draws.Material(), {Translate(5, c.bobHeight, 50)},
              Sphere(plainQuadric, 2, 32, 20));
    calls.push_back(Gl("glPopAttrib"));
    return calls;
}

std::vector<GlCall> ExpectedWireGroup(const AngleCase& c) {
    const double radius = 0.30000001192092896; // 0.3f widened
    ReferenceSequence draws{300};
    std::vector<GlCall> calls = {Gl("glPushAttrib", {GL_CURRENT_BIT}), Gl("glEnable", {GL_BLEND})};
    AddObject(calls, draws.Material(),
              {Translate(-20, 2, -20), Rotate(c.tumble, 1, 0, 0), Rotate(c.tumble, 0, 1, 0),
               Rotate(c.tumble, 0, 0, 1), Translate(-0.4f, 0, 0)},
              Sphere(wireQuadric, radius, 16, 10));
    AddObject(calls, draws.Material(),
              {Translate(-20, 2, -20), Rotate(-c.tumble, 1, 0, 0), Rotate(-c.tumble, 0, 1, 0),
               Rotate(-c.tumble, 0, 0, 1), Translate(0.4f, 0, 0)},
              Sphere(wireQuadric, radius, 16, 10));
    AddObject(calls, draws.Material(), {Translate(-150, 0.5, 0), Rotate(-90, 1, 0, 0)},
              Cylinder(wireQuadric, 0, 0.5, 3, 32, 4));
    AddObject(calls, draws.Material(), {Translate(-40, 0.5, 20), Rotate(45, 1, 0, 0)},
              Disk(wireQuadric, 0, 0.5, 32, 4));
    calls.push_back(Gl("glDisable", {GL_BLEND}));
    calls.push_back(Gl("glPopAttrib"));
    return calls;
}

// The flat group drawn with pulse scale s; the upper cone takes no draws.
std::vector<GlCall> ExpectedFlatGroup(float s) {
    ReferenceSequence draws{400};
    std::vector<GlCall> calls = {Gl("glShadeModel", {GL_FLAT}),
                                 Gl("glPushAttrib", {GL_CURRENT_BIT})};
    AddObject(calls, draws.Material(),
              {Translate(83, 0, -10), Rotate(-90, 1, 0, 0), Scale(s, s, s)},
              Cylinder(flatQuadric, 2, 1, 3, 8, 2));
    AddObject(calls, {}, {Translate(83, 3 * s, -10), Rotate(-90, 1, 0, 0), Scale(s, s, s)},
              Cylinder(flatQuadric, 1, 2, 3, 8, 2));
    AddObject(calls, draws.Material(), {Translate(50, 3, 30), Rotate(-90, 1, 0, 0)},
              Sphere(flatQuadric, 2, 8, 8));
    calls.push_back(Gl("glPopAttrib"));
    calls.push_back(Gl("glShadeModel", {GL_SMOOTH}));
    return calls;
}

TEST_P(ShowcaseGroup, PlainGroupCalls) {
    DrawPlainGroup(GetParam().angle);
    EXPECT_TRUE(SameCalls(GlCalls(), ExpectedPlainGroup(GetParam())));
}

TEST_P(ShowcaseGroup, WireGroupCalls) {
    DrawWireGroup(GetParam().angle);
    EXPECT_TRUE(SameCalls(GlCalls(), ExpectedWireGroup(GetParam())));
}

// The flat group takes no angle; every call is the same apart from the pulse.
TEST_F(GroupTest, FlatGroupCalls) {
    DrawFlatGroup();
    EXPECT_TRUE(SameCalls(GlCalls(), ExpectedFlatGroup(1.001f)));
    ClearGlCalls();
    DrawFlatGroup();
    EXPECT_TRUE(SameCalls(GlCalls(), ExpectedFlatGroup(1.001f + 0.001f)));
}

INSTANTIATE_TEST_SUITE_P(Angles, ShowcaseGroup, ::testing::ValuesIn(kAngles),
                         [](const ::testing::TestParamInfo<AngleCase>& info) {
                             return "angle" + std::to_string((int)info.param.angle);
                         });

// The expected materials, as the groups hand them to OpenGL:
// the n-th glMateriali and glColor3f of one call (colour NAN: not published).
struct PublishedMaterial {
    const char* group;
    int object;
    int shininess;
    float red, green, blue;
};

const PublishedMaterial kPublished[] = {
    {"plain", 0, 51, 0.945188761f, 0.682393849f, 0.838648617f},
    {"plain", 4, 127, NAN, NAN, NAN},
    {"wire", 0, 122, 0.38059634f, 0.199499503f, 0.640186787f},
    {"flat", 0, 64, 0.816003919f, 0.716635644f, 0.441724896f},
    {"flat", 1, 29, 0.251930296f, 0.249061555f, 0.29374066f},
};

TEST_F(GroupTest, PublishedMaterials) {
    for (const PublishedMaterial& m : kPublished) {
        ClearGlCalls();
        std::string group = m.group;
        if (group == "plain") {
            DrawPlainGroup(0);
        } else if (group == "wire") {
            DrawWireGroup(0);
        } else {
            DrawFlatGroup();
        }
        std::vector<GlCall> shininess = GlCallsNamed("glMateriali");
        std::vector<GlCall> colours = GlCallsNamed("glColor3f");
        ASSERT_LT((size_t)m.object, shininess.size()) << m.group;
        EXPECT_EQ(shininess[m.object], Shininess(m.shininess)) << m.group << " " << m.object;
        if (!std::isnan(m.red)) {
            EXPECT_EQ(colours[m.object], Colour(m.red, m.green, m.blue))
                << m.group << " " << m.object;
        }
    }
}

// The scale the hourglass is drawn with at chosen calls of the flat group:
// it advances before drawing and turns at 1.5 and at 1.0, unclamped.
TEST_F(GroupTest, HourglassPulse) {
    const float turned = 1.500023365f;
    const struct {
        int call;
        float scale;
    } cases[] = {{1, 1.001f}, {500, turned}, {501, turned - 0.001f}, {1000, 1.0f}, {1001, 1.001f}};
    int call = 0;
    for (const auto& c : cases) {
        while (call < c.call) {
            ClearGlCalls();
            DrawFlatGroup();
            ++call;
        }
        float s = c.scale;
        std::vector<GlCall> scales = GlCallsNamed("glScalef");
        ASSERT_EQ(scales.size(), 2u);
        EXPECT_EQ(scales[0], Scale(s, s, s)) << "call " << c.call;
        EXPECT_EQ(scales[1], Scale(s, s, s)) << "call " << c.call;
        EXPECT_EQ(GlCallsNamed("glTranslatef")[1], Translate(83, 3 * s, -10)) << "call " << c.call;
    }
}

} // namespace

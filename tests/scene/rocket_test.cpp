// rocket_test.cpp -- the rocket group at the OpenGL/GLU boundary: the pieces'
// order, materials, transforms, shapes and texture shift for several angles,
// and the single-precision cycles of the flight and the flame scroll.

#include "tests/scene/group_fixture.h"

namespace {

// The rocket frame every rocket piece starts with.
std::vector<GlCall> RocketFrame(float x, float z) {
    // Turning by -135 about y sends local z to (-0.707, 0, -0.707), the way the rocket flies as x
    // and z fall, so a later Translate along z places a piece along its length.
    return {Translate(x, 3, z), Rotate(-135, 0, 1, 0)};
}

// One call drawing the rocket at (x, 3, x) with the flame scrolled by scroll.
std::vector<GlCall> ExpectedRocketGroup(float angle, float x, float scroll) {
    ReferenceSequence draws{700};
    // GL_CURRENT_BIT covers the current colour and normal, so the closing pop undoes the colours
    // set in between but neither the shininess nor the texture binding.
    std::vector<GlCall> calls = {Gl("glPushAttrib", {GL_CURRENT_BIT}),
                                 Gl("glEnable", {GL_TEXTURE_2D}),
                                 Gl("glBindTexture", {GL_TEXTURE_2D, (double)rocketTexture})};
    AddObject(calls, {Shininess(128), Colour(1, 1, 1)}, RocketFrame(x, x),
              Cylinder(texturedQuadric, 0.5, 0.5, 3, 32, 8));
    calls.push_back(Gl("glBindTexture", {GL_TEXTURE_2D, (double)fireTexture}));

    // Written out because AddObject pops straight after the shape, while here the texture matrix
    // must be restored in between. The first draw after seed 700 is 2324, and 2324 % 128 gives
    // shininess 20.
    std::vector<GlCall> flame = {Gl("glPushMatrix"), Shininess(draws.Next() % 128),
                                 Colour(1, 1, 1)};
    for (const GlCall& call : RocketFrame(x, x)) {
        flame.push_back(call);
    }
    // glPopMatrix acts on the stack of the current matrix mode: the first pop undoes the scroll on
    // the texture stack, and only after the switch to GL_MODELVIEW does the second match the
    // flame's opening push.
    std::vector<GlCall> rest = {Translate(0, 0, -1),
                                Rotate(angle, 0, 0, 1),
                                Gl("glMatrixMode", {GL_TEXTURE}),
                                Gl("glPushMatrix"),
                                Translate(0, scroll, 0),
                                Cylinder(texturedQuadric, 0, 0.5, 1.5, 64, 8),
                                Gl("glPopMatrix"),
                                Gl("glMatrixMode", {GL_MODELVIEW}),
                                Gl("glPopMatrix")};
    flame.insert(flame.end(), rest.begin(), rest.end());
    calls.insert(calls.end(), flame.begin(), flame.end());

    // Takes draws two to five, so it must come after the flame's single draw. No new bind precedes
    // it: the sphere wears the fire texture.
    AddObject(calls, draws.Material(), {Translate(100, 4, -100), Rotate(angle, 0, 1, 0)},
              Sphere(texturedQuadric, 4, 32, 20));
    calls.push_back(Gl("glDisable", {GL_TEXTURE_2D}));

    // Along local z the body covers 0 to 3, this piece 3 to 5 and the nose 5 to 6.5.
    std::vector<GlCall> front = RocketFrame(x, x);
    front.push_back(Translate(0, 0, 3));
    AddObject(calls, {Shininess(128), Colour(1, 1, 1)}, front,
              Cylinder(plainQuadric, 0.5, 0.5, 2, 32, 8));
    std::vector<GlCall> nose = RocketFrame(x, x);
    nose.push_back(Translate(0, 0, 5));
    AddObject(calls, {Shininess(128), Colour(0.2f, 0.2f, 0.2f)}, nose,
              Cylinder(plainQuadric, 0.5, 0, 1.5, 32, 4));
    calls.push_back(Gl("glPopAttrib"));
    return calls;
}

class RocketGroup : public GroupTest, public ::testing::WithParamInterface<float> {};

// The first call: one step from (30, 3, 30), flame scrolled by one step.
TEST_P(RocketGroup, FirstCallCalls) {
    DrawRocketGroup(GetParam());
    EXPECT_TRUE(SameCalls(GlCalls(), ExpectedRocketGroup(GetParam(), 29.95f, 0.05f)));
}

INSTANTIATE_TEST_SUITE_P(Angles, RocketGroup, ::testing::Values(0.0f, 45.0f, 90.0f, 135.0f, 360.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // The cast drops the decimals, as test names may not contain a dot;
                             // angles sharing a whole part would clash.
                             return "angle" + std::to_string((int)info.param);
                         });

// 15600 calls: the wraps at calls 5600 and 15600, the scroll's 20-call cycle,
// the fixed and random materials at every call.
TEST_F(GroupTest, RocketCycles) {
    // In drawing order: body, flame, sphere, front, nose. The 84 is 27732 % 128, the second draw,
    // and stays the same only if each call starts again from seed 700.
    const std::vector<GlCall> shininess = {Shininess(128), Shininess(20), Shininess(84),
                                           Shininess(128), Shininess(128)};
    const std::vector<GlCall> colours = {Colour(1, 1, 1), Colour(1, 1, 1),
                                         Colour(0.613330483f, 0.122196108f, 0.268013537f),
                                         Colour(1, 1, 1), Colour(0.2f, 0.2f, 0.2f)};
    // x normally falls by 0.05 a call, so a rise marks a wrap: 280 / 0.05 = 5600 calls from 30 to
    // -250, then 500 / 0.05 = 10000 more from 250.
    std::vector<int> wraps;
    float previousX = 30.0f;
    for (int call = 1; call <= 15600; ++call) {
        ClearGlCalls();
        DrawRocketGroup(0.0f);
        std::vector<GlCall> translations = GlCallsNamed("glTranslatef");
        // One for the body, three for the flame, one for the sphere, two each for front and nose;
        // index 3 is therefore the texture shift.
        ASSERT_EQ(translations.size(), 9u);
        const GlCall& body = translations[0];
        float x = (float)body.args[0];
        float scroll = (float)translations[3].args[1];
        ASSERT_EQ(body, Translate(x, 3, x)) << "call " << call;
        ASSERT_GE(x, -250.0f) << "call " << call;
        if (x > previousX) {
            wraps.push_back(call);
            ASSERT_EQ(x, 250.0f) << "call " << call;
        }
        previousX = x;
        ASSERT_TRUE(SameCalls(GlCallsNamed("glMateriali"), shininess)) << "call " << call;
        ASSERT_TRUE(SameCalls(GlCallsNamed("glColor3f"), colours)) << "call " << call;

        switch (call) {
        case 1:
            EXPECT_EQ(x, 29.95f);
            EXPECT_EQ(scroll, 0.05f);
            break;
        case 2:
            // Subtracted in floats like the position itself, since the literal 29.9f could differ
            // in the last bit.
            EXPECT_EQ(x, 29.95f - 0.05f);
            EXPECT_EQ(scroll, 0.1f);
            break;
        case 19:
            EXPECT_GT(scroll, 0.9f);
            break;
        case 20:
        case 40:
            EXPECT_EQ(scroll, 0.0f) << "call " << call;
            break;
        case 21:
        case 41:
            EXPECT_EQ(scroll, 0.05f) << "call " << call;
            break;
        }
    }
    EXPECT_EQ(wraps, (std::vector<int>{5600, 15600}));
}

} // namespace

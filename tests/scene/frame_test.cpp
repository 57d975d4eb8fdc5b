// frame_test.cpp -- whole frames on Mesa through the frame harness: the view,
// the clear, the light, the angle cycle, fog around the mirrored groups, the
// star box, the floor grid, the state a frame leaves and the pictures.

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "scene/scene.h"
#include "tests/scene/gl_recorder.h"
#include "tests/scene/scene_state.h"
#include "tests/scene/stack_depths.h"
#include "tools/harness/frame_harness.h"

namespace {

const int kWidth = 1000, kHeight = 400;
// The star image the tests give the star box: one warm colour.
const unsigned char kStarColour[3] = {255, 200, 150};

class Frame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static bool ready = false;
        if (ready) {
            return;
        }
        ASSERT_EQ(StartHeadlessScene(SCENE_TEST_IMAGE_DIR, kWidth, kHeight), 1);
        unsigned char image[4 * 4 * 3];
        for (int i = 0; i < 16; ++i) {
            std::memcpy(image + 3 * i, kStarColour, 3);
        }
        glBindTexture(GL_TEXTURE_2D, starsTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, image);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        ready = true;
    }

    // As at program start: scene variables, white colour (and material), the
    // initial normal; an empty log.
    void SetUp() override {
        ResetSceneState();
        glDisable(GL_COLOR_MATERIAL);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_COLOR_MATERIAL); // takes the current colour into the material
        glNormal3f(0.0f, 0.0f, 1.0f);
        ClearGlCalls();
    }

    // One frame's calls.
    static std::vector<GlCall> RecordFrame(const HeldKeys& keys = {}) {
        ClearGlCalls();
        RunFrames(1, 1, [&](int) { return keys; });
        return GlCalls();
    }
};

bool IsShape(const GlCall& call) {
    return std::strcmp(call.name, "gluCylinder") == 0 || std::strcmp(call.name, "gluDisk") == 0 ||
           std::strcmp(call.name, "gluSphere") == 0;
}

// Positions in calls of every call equal to the given one.
std::vector<size_t> Find(const std::vector<GlCall>& calls, const GlCall& wanted) {
    std::vector<size_t> found;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] == wanted) {
            found.push_back(i);
        }
    }
    return found;
}

// The planet turns by the angle the groups get: the rotation after its
// translation, once per pass.
std::vector<float> AnglesHandedToGroups(const std::vector<GlCall>& calls) {
    std::vector<float> angles;
    for (size_t i : Find(calls, Gl("glTranslatef", {100, 4, -100}))) {
        const GlCall& turn = calls.at(i + 1);
        EXPECT_STREQ(turn.name, "glRotatef");
        angles.push_back((float)turn.args[0]);
    }
    return angles;
}

TEST_F(Frame, AngleCycleOf361Frames) {
    std::vector<std::vector<float>> angles;
    for (int frame = 1; frame <= 362; ++frame) {
        angles.push_back(AnglesHandedToGroups(RecordFrame()));
    }
    EXPECT_EQ(angles[0], (std::vector<float>{1, 1}));
    EXPECT_EQ(angles[359], (std::vector<float>{360, 360}));
    EXPECT_EQ(angles[360], (std::vector<float>{0, 0}));
    EXPECT_EQ(angles[361], (std::vector<float>{1, 1}));
}

// View, depth-only clear and the upright light open the frame; the second
// light follows the reflection, with fog already on.
TEST_F(Frame, ViewClearAndLightTwice) {
    const GlCall light = Gl("glLightfv", {GL_LIGHT0, GL_POSITION, 5, 5, 5, 0});
    for (int frame = 1; frame <= 3; ++frame) {
        std::vector<GlCall> calls = RecordFrame({VK_UP, VK_RIGHT, 'Z'});
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(calls[0], Gl("glLoadIdentity"));
        EXPECT_EQ(calls[1],
                  Gl("gluLookAt", {cameraX, cameraY, cameraZ, lookAtX, lookAtY, lookAtZ, 0, 1, 0}));
        EXPECT_EQ(calls[2], Gl("glClear", {GL_DEPTH_BUFFER_BIT}));
        EXPECT_EQ(calls[3], light);
        EXPECT_EQ(GlCallsNamed("glClear").size(), 1u) << "frame " << frame;

        std::vector<size_t> lights = Find(calls, light);
        ASSERT_EQ(lights.size(), 2u);
        size_t mirrored = lights[1];
        ASSERT_GE(mirrored, 3u);
        EXPECT_EQ(calls[mirrored - 3], Gl("glPushMatrix"));
        EXPECT_EQ(calls[mirrored - 2], Gl("glEnable", {GL_FOG}));
        EXPECT_EQ(calls[mirrored - 1], Gl("glScalef", {1, -1, 1}));
    }
}

// What a frame draws, in order, at the call level: each object group by the
// quadrics it draws with (the attribute push and pop around it), with the
// texture bound at each textured shape; the star box by the texture it binds;
// the grid by its lines.
std::vector<std::string> DrawnInOrder(const std::vector<GlCall>& calls) {
    auto textureName = [](double name) -> std::string {
        if (name == rocketTexture) {
            return "rocket";
        }
        if (name == fireTexture) {
            return "fire";
        }
        return name == starsTexture ? "stars" : "?";
    };
    std::vector<std::string> drawn;
    int depth = 0;
    double bound = 0;
    std::string group, textures;
    for (const GlCall& call : calls) {
        if (std::strcmp(call.name, "glPushAttrib") == 0 && depth++ == 0) {
            group = "plain";
            textures.clear();
        } else if (std::strcmp(call.name, "glPopAttrib") == 0 && --depth == 0) {
            drawn.push_back(group + textures);
        } else if (std::strcmp(call.name, "glBindTexture") == 0) {
            bound = call.args[1];
            if (depth == 0) {
                drawn.push_back("star box " + textureName(bound));
            }
        } else if (call == Gl("glBegin", {GL_LINES}) && depth == 0) {
            drawn.push_back("grid");
        } else if (IsShape(call) && depth > 0) {
            if (call.object == wireQuadric) {
                group = "wire";
            } else if (call.object == flatQuadric) {
                group = "flat";
            } else if (call.object == texturedQuadric) {
                group = "rocket";
                textures += " " + textureName(bound);
            }
        }
    }
    return drawn;
}

TEST_F(Frame, GroupsInOrderInEachPassWithTheirTextures) {
    const std::vector<std::string> pass = {"plain", "wire", "rocket rocket fire fire", "flat",
                                           "star box stars"};
    std::vector<std::string> expected = pass;
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("grid");
    for (int frame = 1; frame <= 2; ++frame) {
        EXPECT_EQ(DrawnInOrder(RecordFrame()), expected) << "frame " << frame;
    }
}

// Fog is on for the 17 mirrored shapes only; never for the upright shapes,
// the star boxes or the grid.
TEST_F(Frame, FogOnlyForTheMirroredGroups) {
    std::vector<GlCall> calls = RecordFrame();
    bool fog = false;
    std::vector<bool> shapesFogged;
    int begins = 0;
    for (const GlCall& call : calls) {
        if (call == Gl("glEnable", {GL_FOG})) {
            fog = true;
        } else if (call == Gl("glDisable", {GL_FOG})) {
            fog = false;
        } else if (IsShape(call)) {
            shapesFogged.push_back(fog);
        } else if (std::strcmp(call.name, "glBegin") == 0) {
            ++begins;
            EXPECT_FALSE(fog) << "glBegin " << begins;
        }
    }
    std::vector<bool> expected(34, false);
    std::fill(expected.begin() + 17, expected.end(), true);
    EXPECT_EQ(shapesFogged, expected);
    EXPECT_EQ(begins, 3); // two star boxes and the grid
    EXPECT_FALSE(glIsEnabled(GL_FOG));
}

// Both star boxes: five textured faces, four walls standing on y = 0 and the
// ceiling; no face lies on the floor.
TEST_F(Frame, StarBoxFaces) {
    struct Corner {
        int s, t, x, y, z;
    };
    // clang-format off
    const Corner faces[5][4] = { // (s, t), then (x, y, z) of each corner
        {{0, 0, -250, 0, -250}, {0, 2, 250, 0, -250},
         {1, 2, 250, 250, -250}, {1, 0, -250, 250, -250}}, // back wall
        {{0, 0, 250, 0, -250}, {0, 2, 250, 0, 250},
         {1, 2, 250, 250, 250}, {1, 0, 250, 250, -250}},   // right wall
        {{0, 0, 250, 0, 250}, {0, 2, -250, 0, 250},
         {1, 2, -250, 250, 250}, {1, 0, 250, 250, 250}},   // front wall
        {{0, 0, -250, 0, 250}, {0, 2, -250, 0, -250},
         {1, 2, -250, 250, -250}, {1, 0, -250, 250, 250}}, // left wall
        {{0, 0, -250, 250, -250}, {0, 2, 250, 250, -250},
         {2, 2, 250, 250, 250}, {2, 0, -250, 250, 250}},   // ceiling
    };
    // clang-format on
    std::vector<GlCall> box = {Gl("glEnable", {GL_TEXTURE_2D}),
                               Gl("glBindTexture", {GL_TEXTURE_2D, (double)starsTexture}),
                               Gl("glBegin", {GL_QUADS})};
    for (const auto& face : faces) {
        for (const Corner& c : face) {
            box.push_back(Gl("glTexCoord2i", {(double)c.s, (double)c.t}));
            box.push_back(Gl("glVertex3i", {(double)c.x, (double)c.y, (double)c.z}));
        }
    }
    box.push_back(Gl("glEnd"));
    box.push_back(Gl("glDisable", {GL_TEXTURE_2D}));

    std::vector<GlCall> calls = RecordFrame();
    std::vector<size_t> starts = Find(calls, Gl("glBegin", {GL_QUADS}));
    ASSERT_EQ(starts.size(), 2u);
    for (size_t start : starts) {
        ASSERT_GE(start, 2u);
        ASSERT_LE(start - 2 + box.size(), calls.size());
        std::vector<GlCall> drawn(calls.begin() + start - 2,
                                  calls.begin() + start - 2 + box.size());
        EXPECT_EQ(drawn, box);
        for (size_t face = 0; face < 5; ++face) {
            int onFloor = 0;
            for (size_t corner = 0; corner < 4; ++corner) {
                onFloor += drawn[3 + 2 * (4 * face + corner) + 1].args[1] == 0;
            }
            EXPECT_LT(onFloor, 4) << "face " << face;
        }
    }
}

// The grid closes the frame: 84 lines along Z at x = -250, -244 ... 248, then
// 84 along X, each spanning -250 ... 250, blended, in the grid colour.
TEST_F(Frame, FloorGridLines) {
    std::vector<GlCall> grid = {Gl("glEnable", {GL_BLEND}), Gl("glColor3f", {0.5f, 0.7f, 1.0f}),
                                Gl("glBegin", {GL_LINES})};
    for (int i = 0; i < 84; ++i) {
        grid.push_back(Gl("glVertex3i", {-250.0 + 6 * i, 0, -250}));
        grid.push_back(Gl("glVertex3i", {-250.0 + 6 * i, 0, 250}));
    }
    for (int i = 0; i < 84; ++i) {
        grid.push_back(Gl("glVertex3i", {-250, 0, -250.0 + 6 * i}));
        grid.push_back(Gl("glVertex3i", {250, 0, -250.0 + 6 * i}));
    }
    grid.push_back(Gl("glEnd"));
    grid.push_back(Gl("glDisable", {GL_BLEND}));

    std::vector<GlCall> calls = RecordFrame();
    ASSERT_GE(calls.size(), grid.size());
    std::vector<GlCall> last(calls.end() - grid.size(), calls.end());
    EXPECT_EQ(last, grid);
    EXPECT_EQ(Find(calls, Gl("glBegin", {GL_LINES})).size(), 1u);
}

struct StateAfter {
    std::array<GLint, 5> depths; // modelview, projection, texture, attribute stacks; mode
    static StateAfter Take() {
        StateAfter s;
        s.depths = StackDepths();
        return s;
    }
};

// After every frame: fog, blending, texturing off, the grid colour current,
// the view on the modelview matrix, every stack as deep as before.
TEST_F(Frame, StateAfterEachFrame) {
    const HeldKeys scripts[] = {{}, {VK_UP, VK_LEFT}, {'Z', VK_DOWN}, {'A', VK_RIGHT, VK_UP}};
    StateAfter before = StateAfter::Take();
    for (const HeldKeys& keys : scripts) {
        RecordFrame(keys);
        StateAfter after = StateAfter::Take();
        EXPECT_EQ(after.depths, before.depths);
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        std::array<GLfloat, 4> colour;
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        EXPECT_EQ(colour, (std::array<GLfloat, 4>{0.5f, 0.7f, 1.0f, 1.0f}));

        std::array<GLfloat, 16> modelview, view;
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
        glPushMatrix();
        glLoadIdentity();
        gluLookAt(cameraX, cameraY, cameraZ, lookAtX, lookAtY, lookAtZ, 0, 1, 0);
        glGetFloatv(GL_MODELVIEW_MATRIX, view.data());
        glPopMatrix();
        EXPECT_EQ(modelview, view);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

// Mean colour of a block of the picture (rows counted from the bottom).
std::array<double, 3> Mean(const std::vector<unsigned char>& pixels, int x0, int x1, int y0,
                           int y1) {
    std::array<double, 3> sum = {0, 0, 0};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                sum[c] += pixels[3 * ((size_t)y * kWidth + x) + c];
            }
        }
    }
    for (double& channel : sum) {
        channel /= (double)(x1 - x0) * (y1 - y0);
    }
    return sum;
}

// The top of the picture shows only the back wall. Frame 1 draws it with
// the initial white, so it has the star image's own hue; frame 2 with the
// grid colour left by frame 1.
TEST_F(Frame, StarBoxTintedWhiteThenByTheGridColour) {
    RunFrames(1, 1);
    std::array<double, 3> first = Mean(ReadColorBuffer(kWidth, kHeight), 0, kWidth, 340, 400);
    RunFrames(2, 2);
    std::array<double, 3> second = Mean(ReadColorBuffer(kWidth, kHeight), 0, kWidth, 340, 400);
    ASSERT_GT(first[0], 20.0);
    EXPECT_NEAR(first[1] / first[0], kStarColour[1] / 255.0, 0.03);
    EXPECT_NEAR(first[2] / first[0], kStarColour[2] / 255.0, 0.03);
    EXPECT_NEAR(second[0] / first[0], 0.5, 0.03);
    EXPECT_NEAR(second[1] / first[1], 0.7, 0.03);
    EXPECT_NEAR(second[2] / first[2], 1.0, 0.03);
}

// From the start position the plain group's truncated cone fills the right of
// the picture above the horizon, its fogged mirror image below it.
TEST_F(Frame, MirrorImageDarkerThanTheUprightScene) {
    for (int frame = 1; frame <= 2; ++frame) {
        RunFrames(frame, frame);
        std::vector<unsigned char> pixels = ReadColorBuffer(kWidth, kHeight);
        std::array<double, 3> upright = Mean(pixels, 700, 1000, 200, 300);
        std::array<double, 3> mirrored = Mean(pixels, 700, 1000, 100, 200);
        EXPECT_LT(mirrored[0] + mirrored[1] + mirrored[2],
                  0.85 * (upright[0] + upright[1] + upright[2]))
            << "frame " << frame;
    }
}

} // namespace

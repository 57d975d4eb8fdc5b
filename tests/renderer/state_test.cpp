// state_test.cpp -- the renderer's GL semantics on a real OpenGL ES 3
// context (llvmpipe, headless), seen in its pixels and glGetError: errors,
// the current-attribute stack, GL's provoking vertices in flat shading,
// linear fog, frames that repeat the last frame's quadric calls, and what
// a frame sends after a prepared one.

#include <vector>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include "renderer/prepared.h"
#include "renderer/renderer.h"
#include "tools/harness/gl_context.h"

namespace {

const int kSize = 32;

class RendererState : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { MakeHeadlessContext(kSize, kSize); }
    void SetUp() override {
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glShadeModel(GL_SMOOTH);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    // The colour at a pixel, 0 .. 255 per channel.
    static std::vector<int> Pixel(int x, int y) {
        std::vector<unsigned char> rgb((size_t)kSize * kSize * 3);
        RendererReadPixels(0, 0, kSize, kSize, rgb.data());
        const unsigned char* p = &rgb[((size_t)y * kSize + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// A quad over the whole view at depth z, in the current colour.
void FullQuad(float z = 0.0f) {
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, z);
    glVertex3f(1, -1, z);
    glVertex3f(1, 1, z);
    glVertex3f(-1, 1, z);
    glEnd();
}

TEST_F(RendererState, ErrorsAreKeptUntilAsked) {
    struct Case {
        const char* what;
        void (*call)();
        GLenum error;
    };
    const Case cases[] = {
        {"pop of an empty stack", [] { glPopMatrix(); }, GL_STACK_UNDERFLOW},
        {"a capability not offered", [] { glEnable(GL_CULL_FACE); }, GL_INVALID_ENUM},
        {"another attribute group", [] { glPushAttrib(GL_ENABLE_BIT); }, GL_INVALID_VALUE},
        {"glEnd without glBegin", [] { glEnd(); }, GL_INVALID_OPERATION},
        {"a state call inside glBegin",
         [] {
             glBegin(GL_QUADS);
             glEnable(GL_BLEND);
             glEnd();
         },
         GL_INVALID_OPERATION},
        {"a positional light",
         [] {
             const GLfloat position[4] = {1, 2, 3, 1};
             glLightfv(GL_LIGHT0, GL_POSITION, position);
         },
         GL_INVALID_VALUE},
        {"exponential fog", [] { glFogi(GL_FOG_MODE, GL_EXP); }, GL_INVALID_ENUM},
    };
    for (const Case& c : cases) {
        c.call();
        glMatrixMode(GL_TEXTURE + 1); // a second error: the first one stays
        EXPECT_EQ(glGetError(), c.error) << c.what;
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << c.what;
    }
}

TEST_F(RendererState, ModelviewStackOverflowsAt32) {
    for (int i = 0; i < 31; ++i) {
        glPushMatrix();
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    glPushMatrix();
    EXPECT_EQ(glGetError(), (GLenum)GL_STACK_OVERFLOW);
    for (int i = 0; i < 31; ++i) {
        glPopMatrix();
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(RendererState, PopAttribRestoresTheCurrentColour) {
    glColor3f(1, 0, 0);
    glPushAttrib(GL_CURRENT_BIT);
    glColor3f(0, 1, 0);
    glPopAttrib();
    FullQuad();
    EXPECT_EQ(Pixel(16, 16), (std::vector<int>{255, 0, 0}));
}

// Flat shading takes the colour of GL's provoking vertex: a quad's fourth,
// a quad strip's quad its last, a fan's triangle its last.
TEST_F(RendererState, FlatShadingUsesGlsProvokingVertex) {
    glShadeModel(GL_FLAT);
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex3f(-1, -1, 0);
    glColor3f(0, 1, 0);
    glVertex3f(1, -1, 0);
    glColor3f(0, 0, 1);
    glVertex3f(1, 1, 0);
    glColor3f(1, 1, 1);
    glVertex3f(-1, 1, 0);
    glEnd();
    EXPECT_EQ(Pixel(4, 4), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Pixel(28, 28), (std::vector<int>{255, 255, 255}));

    glBegin(GL_QUAD_STRIP); // two quads: left half, right half
    glColor3f(1, 0, 0);
    glVertex3f(-1, -1, 0);
    glVertex3f(-1, 1, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0, -1, 0);
    glColor3f(0, 0, 1);
    glVertex3f(0, 1, 0);
    glColor3f(1, 1, 0);
    glVertex3f(1, -1, 0);
    glColor3f(0, 1, 1);
    glVertex3f(1, 1, 0);
    glEnd();
    EXPECT_EQ(Pixel(8, 4), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(Pixel(24, 28), (std::vector<int>{0, 255, 255}));

    glBegin(GL_TRIANGLE_FAN);
    glColor3f(1, 0, 0);
    glVertex3f(-1, -1, 0);
    glColor3f(0, 1, 0);
    glVertex3f(1, -1, 0);
    glColor3f(0, 0, 1);
    glVertex3f(1, 1, 0);
    glColor3f(1, 0, 1);
    glVertex3f(-1, 1, 0);
    glEnd();
    EXPECT_EQ(Pixel(28, 4), (std::vector<int>{0, 0, 255}));   // first triangle
    EXPECT_EQ(Pixel(4, 28), (std::vector<int>{255, 0, 255})); // second
}

// f = (end - |z|) / (end - start) scales the colour towards black.
TEST_F(RendererState, LinearFogDarkensByEyeDepth) {
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -1.0f);
    glFogf(GL_FOG_END, 1.0f);
    glColor3f(1, 1, 1);
    FullQuad(-0.5f);
    std::vector<int> pixel = Pixel(16, 16);
    for (int channel : pixel) {
        EXPECT_NEAR(channel, 0.25 * 255, 1.0);
    }
}

// Frame after frame one disk, each frame changing one thing against the
// one before (or nothing): a repeated call may only reuse the last frame's
// vertices when it would emit the same ones, and still takes this frame's
// matrix.
TEST_F(RendererState, RepeatedQuadricCallsDrawWhatEachFrameAsks) {
    struct Frame {
        const char* change;
        float red, green;
        double radius;
        GLenum style;
        bool quadBefore; // a corner quad first: the disk's vertices come later in the arrays
        float shiftX;
        int x, y;                // the pixel looked at
        std::vector<int> colour; // expected there
        std::vector<int> corner; // expected at (2, 2)
    };
    const std::vector<int> black = {0, 0, 0}, red = {255, 0, 0}, green = {0, 255, 0},
                           white = {255, 255, 255};
    const Frame frames[] = {
        {"first", 1, 0, 0.5, GLU_FILL, false, 0, 16, 16, red, black},
        {"nothing", 1, 0, 0.5, GLU_FILL, false, 0, 16, 16, red, black},
        {"colour", 0, 1, 0.5, GLU_FILL, false, 0, 16, 16, green, black},
        {"radius", 0, 1, 0.9, GLU_FILL, false, 0, 29, 16, green, black},
        {"nothing after the radius", 0, 1, 0.9, GLU_FILL, false, 0, 29, 16, green, black},
        {"vertices before", 0, 1, 0.9, GLU_FILL, true, 0, 29, 16, green, white},
        {"nothing, vertices before", 0, 1, 0.9, GLU_FILL, true, 0, 29, 16, green, white},
        {"vertices before no more", 0, 1, 0.9, GLU_FILL, false, 0, 29, 16, green, black},
        {"matrix", 0, 1, 0.5, GLU_FILL, false, 1, 4, 16, black, black},
        {"matrix, seen where it moved to", 0, 1, 0.5, GLU_FILL, false, 1, 28, 16, green, black},
        {"filled between the spokes", 0, 1, 0.5, GLU_FILL, false, 0, 17, 20, green, black},
        {"style", 0, 1, 0.5, GLU_LINE, false, 0, 17, 20, black, black},
    };
    GLUquadric* quadric = gluNewQuadric();
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.change);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (f.quadBefore) {
            glColor3f(1, 1, 1);
            glBegin(GL_QUADS);
            glVertex3f(-1, -1, 0);
            glVertex3f(-0.75f, -1, 0);
            glVertex3f(-0.75f, -0.75f, 0);
            glVertex3f(-1, -0.75f, 0);
            glEnd();
        }
        glColor3f(f.red, f.green, 0);
        gluQuadricDrawStyle(quadric, f.style);
        glPushMatrix();
        glTranslatef(f.shiftX, 0, 0);
        gluDisk(quadric, 0.0, f.radius, 8, 1); // spokes 45 degrees apart
        glPopMatrix();
        EXPECT_EQ(Pixel(f.x, f.y), f.colour);
        EXPECT_EQ(Pixel(2, 2), f.corner);
    }
    gluDeleteQuadric(quadric);
}

// A prepared frame writes the renderer's arrays without sending them: the
// next frame that writes the same bytes there must still send them.
TEST_F(RendererState, VerticesAPreparedFrameWroteAreSentWithTheNextFrame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 0, 0);
    FullQuad();
    EXPECT_EQ(Pixel(16, 16), (std::vector<int>{255, 0, 0}));
    glColor3f(0, 1, 0);
    FullQuad();
    PreparedFrame* prepared = RendererPrepareFrame();
    ASSERT_NE(prepared, nullptr);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FullQuad(); // green again, the bytes the prepared frame left
    EXPECT_EQ(Pixel(16, 16), (std::vector<int>{0, 255, 0}));
    RendererReleasePrepared(prepared);
}

} // namespace

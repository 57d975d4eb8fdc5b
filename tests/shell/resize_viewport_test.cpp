// resize_viewport_test.cpp -- ResizeViewport and the projection it leaves,
// read back from a real headless OpenGL context; and where start-up sets it.

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/fake/fake.h"
#include "shell/window.h"
#include "tests/shell/shell_fixture.h"
#include "tests/scene/gl_recorder.h"
#include "tests/shell/stub_scene.h"
#include "tools/harness/gl_context.h"

namespace {

class ResizeViewportTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeHeadlessContext();
    }
};

struct Viewport {
    GLint x, y, width, height;
};

Viewport CurrentViewport() {
    Viewport v;
    glGetIntegerv(GL_VIEWPORT, &v.x);
    return v;
}

void ExpectViewport(int width, int height) {
    Viewport v = CurrentViewport();
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.width, width);
    EXPECT_EQ(v.height, height);
}

// The column-major matrix of a 45-degree perspective, near 0.1f, far 2500.
void ExpectPerspective(const GLdouble (&m)[16], double aspect) {
    const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    const double zNear = 0.1f, zFar = 2500.0;
    const double expected[16] = {f / aspect,
                                 0,
                                 0,
                                 0,
                                 0,
                                 f,
                                 0,
                                 0,
                                 0,
                                 0,
                                 (zFar + zNear) / (zNear - zFar),
                                 -1,
                                 0,
                                 0,
                                 2 * zFar * zNear / (zNear - zFar),
                                 0};
    // The matrix stack keeps single precision.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], expected[i], 1e-6 * (1 + std::fabs(expected[i]))) << "element " << i;
    }
}

void ReadMatrix(GLenum which, GLdouble (&m)[16]) {
    glGetDoublev(which, m);
}

// A projection and a modelview that no resize would leave, to see them replaced
// or kept.
void Scramble() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(3, 4, 5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30, 0, 1, 0);
    glMatrixMode(GL_TEXTURE);
}

TEST_F(ResizeViewportTest, ViewportAndPerspectiveFollowTheSize) {
    struct Case {
        int width, height;
        int viewportHeight;
        double aspect;
    };
    const Case cases[] = {
        {1000, 400, 400, 2.5},
        {400, 1000, 1000, 0.4},
        {1, 3, 3, 1.0 / 3.0}, // divided in floating point, not as integers
        {640, 0, 1, 640.0},   // no height: one pixel high, aspect = width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Scramble();
        GLdouble modelview[16];
        ReadMatrix(GL_MODELVIEW_MATRIX, modelview);
        ClearGlCalls();

        ResizeViewport(c.width, c.height);

        // At the call: the near plane is the float 0.1 widened, exactly.
        EXPECT_EQ(GlCallsNamed("gluPerspective"),
                  std::vector<GlCall>{Gl("gluPerspective", {45, c.aspect, (double)0.1f, 2500})});
        ExpectViewport(c.width, c.viewportHeight);
        GLdouble projection[16];
        ReadMatrix(GL_PROJECTION_MATRIX, projection);
        ExpectPerspective(projection, c.aspect);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        GLdouble after[16];
        ReadMatrix(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(after[i], modelview[i]) << "modelview element " << i;
        }
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST_F(ResizeViewportTest, NoWidthGivesAnEmptyViewportAndNoPerspective) {
    Scramble();
    ResizeViewport(0, 400);

    ExpectViewport(0, 400);
    // An aspect of 0 has no perspective; GLU then leaves the matrix alone,
    // so the projection is the identity it was reset to, and nothing is
    // infinite.
    GLdouble projection[16];
    ReadMatrix(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(projection[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
    }
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(ResizeViewportTest, SizeMessageSetsTheProjection) {
    ResizeViewport(1000, 400);
    MainWindowProc(nullptr, WM_SIZE, 0, MAKELPARAM(320, 240));

    ExpectViewport(320, 240);
    GLdouble projection[16];
    ReadMatrix(GL_PROJECTION_MATRIX, projection);
    ExpectPerspective(projection, 320.0 / 240.0);
}

TEST_F(ResizeViewportTest, StartupSetsTheRequestedProjectionBeforeTheScene) {
    // The creation's size message reports twice the size (a high-DPI screen);
    // start-up then sets the projection for the requested size itself.
    FakeSetDrawableScale(2);
    Viewport atSetup = {};
    GLdouble projection[16] = {};
    StubOnSetup([&] {
        atSetup = CurrentViewport();
        ReadMatrix(GL_PROJECTION_MATRIX, projection);
    });

    ASSERT_EQ(OpenMainWindow("Veltmoor", 1000, 400, 32), 1);

    EXPECT_EQ(atSetup.width, 1000);
    EXPECT_EQ(atSetup.height, 400);
    ExpectPerspective(projection, 2.5);
}

TEST_F(ResizeViewportTest, HighDpiScreenGetsTheWholeDrawableFromTheFirstPass) {
    // The drawable has twice the window's pixels each way. Start-up sets the
    // requested 1000 x 400; showing the window queued the drawable size, which
    // the first pass takes before it draws.
    FakeSetDrawableScale(2);
    Viewport afterFirstPass = {};
    GLdouble projection[16] = {};
    FakeOnPeek([&](int pass) {
        if (pass == 2) {
            afterFirstPass = CurrentViewport();
            ReadMatrix(GL_PROJECTION_MATRIX, projection);
            FakePost(WM_QUIT, 0, 0);
        }
    });
    Viewport atFirstFrame = {};
    StubOnFrame([&] {
        if (atFirstFrame.width == 0) {
            atFirstFrame = CurrentViewport();
        }
    });

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);

    EXPECT_EQ(atFirstFrame.width, 2000) << "the first frame is drawn into a quarter viewport";
    EXPECT_EQ(atFirstFrame.height, 800);
    EXPECT_EQ(afterFirstPass.width, 2000);
    EXPECT_EQ(afterFirstPass.height, 800);
    ExpectPerspective(projection, 2.5);
}

} // namespace

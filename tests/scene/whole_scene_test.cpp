// whole_scene_test.cpp -- the complete scene with the real images: every
// texture loads and a long flight raises no OpenGL error.

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "scene/scene.h"
#include "tools/harness/frame_harness.h"

namespace {

// Width of level 0 of a texture, 0 when it has no image.
int TextureWidth(GLuint texture) {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

// A flight that turns, climbs the view, runs into a wall and backs off.
HeldKeys Flight(int frame) {
    if (frame <= 60) {
        return {VK_UP};
    }
    if (frame <= 120) {
        return {VK_LEFT, 'Z'};
    }
    if (frame <= 300) {
        return {VK_UP, 'A'};
    }
    return {VK_DOWN, VK_RIGHT};
}

TEST(WholeScene, FlightWithTheRealImagesRaisesNoGlError) {
    ASSERT_EQ(StartHeadlessScene(VELTMOOR_IMAGE_DIR), 1);
    ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "after setup";
    EXPECT_EQ(TextureWidth(rocketTexture), 256);
    EXPECT_EQ(TextureWidth(fireTexture), 256);
    EXPECT_EQ(TextureWidth(starsTexture), 256);

    for (int frame = 1; frame <= 400; ++frame) {
        RunFrames(frame, frame, Flight);
        ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "frame " << frame;
    }
    StopHeadlessScene();
}

} // namespace

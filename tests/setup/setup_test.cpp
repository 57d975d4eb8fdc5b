// setup_test.cpp -- SetupScene and ReleaseQuadrics on a real headless Mesa
// context. The GLU quadric calls are wrapped here (forwarding to libGLU's own) so
// that their order, settings and deletions can be checked.

#include "scene/scene.h"
#include "texture/texture.h"
#include "tests/texture/bmp_fixture.h"
#include "tools/harness/gl_context.h"
#include "tools/quadric_name.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> gluCalls;
struct Upload {
    GLuint texture;
    std::vector<unsigned char> pixels;
};
std::vector<Upload> uploads;
int newQuadrics;    // gluNewQuadric calls so far
int refusedQuadric; // the one of them that gives null, as memory running out would; 0: none

// The library's own function; opened by name, since every GLU call the
// program makes is caught here and the linker need not keep libGLU.
template <typename Function> Function Real(const char* name) {
    static void* library = dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL);
    void* function = library ? dlsym(library, name) : nullptr;
    if (!function) {
        std::abort();
    }
    return reinterpret_cast<Function>(function);
}

// Which quadric variable holds q, for the call log.
std::string NameOf(GLUquadric* q) {
    const char* name = QuadricName(q);
    return name ? name : "?";
}

} // namespace

extern "C" {
GLUquadric* gluNewQuadric() {
    gluCalls.push_back("new");
    if (++newQuadrics == refusedQuadric) {
        return nullptr;
    }
    return Real<GLUquadric* (*)()>("gluNewQuadric")();
}
void gluDeleteQuadric(GLUquadric* q) {
    gluCalls.push_back("delete " + NameOf(q));
    Real<void (*)(GLUquadric*)>("gluDeleteQuadric")(q);
}
void gluQuadricDrawStyle(GLUquadric* q, GLenum style) {
    gluCalls.push_back("style " + NameOf(q) + " " + std::to_string(style));
    Real<void (*)(GLUquadric*, GLenum)>("gluQuadricDrawStyle")(q, style);
}
void gluQuadricTexture(GLUquadric* q, GLboolean on) {
    gluCalls.push_back("texture " + NameOf(q) + " " + std::to_string(on));
    Real<void (*)(GLUquadric*, GLboolean)>("gluQuadricTexture")(q, on);
}
// Each upload: the texture bound at the time and the bytes handed over.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const unsigned char* bytes = static_cast<const unsigned char*>(pixels);
    uploads.push_back({static_cast<GLuint>(bound),
                       bytes ? std::vector<unsigned char>(bytes, bytes + width * height * 3)
                             : std::vector<unsigned char>()});
    static auto next = reinterpret_cast<decltype(&glTexImage2D)>(dlsym(RTLD_NEXT, "glTexImage2D"));
    next(target, level, internalFormat, width, height, border, format, type, pixels);
}
void gluQuadricNormals(GLUquadric* q, GLenum normals) {
    gluCalls.push_back("normals " + NameOf(q) + " " + std::to_string(normals));
    Real<void (*)(GLUquadric*, GLenum)>("gluQuadricNormals")(q, normals);
}
}

namespace {

// Runs SetupScene with the working directory in a folder of its own, filled
// with the generator's images or left empty.
int SetupIn(const char* folderName, bool withImages) {
    const std::string folder = FixtureFolder() + "/" + folderName;
    std::string command = "mkdir -p '" + folder + "'";
    if (withImages) {
        command += std::string(" && '") + VELTMOOR_IMAGES_TOOL + "' '" + folder + "'";
    }
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(chdir(folder.c_str()), 0);
    MakeHeadlessContext();
    plainQuadric = wireQuadric = texturedQuadric = flatQuadric = nullptr;
    rocketTexture = fireTexture = starsTexture = 0;
    gluCalls.clear();
    uploads.clear();
    newQuadrics = 0;
    return SetupScene();
}

GLint Integer(GLenum what) {
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}

GLfloat Float(GLenum what) {
    GLfloat value = 0;
    glGetFloatv(what, &value);
    return value;
}

GLint WidthOf(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

TEST(Release, WithoutSetupDeletesNothingAndReturnsOne) {
    plainQuadric = wireQuadric = texturedQuadric = flatQuadric = nullptr;
    gluCalls.clear();
    EXPECT_EQ(ReleaseQuadrics(), 1);
    EXPECT_TRUE(gluCalls.empty());
}

TEST(Setup, LeavesTheFixedStateAndStarsBound) {
    ASSERT_EQ(SetupIn("state", true), 1);
    const struct {
        GLenum capability;
        GLboolean on;
    } capabilities[] = {{GL_DEPTH_TEST, GL_TRUE},  {GL_LIGHTING, GL_TRUE},
                        {GL_LIGHT0, GL_TRUE},      {GL_COLOR_MATERIAL, GL_TRUE},
                        {GL_LINE_SMOOTH, GL_TRUE}, {GL_BLEND, GL_FALSE},
                        {GL_FOG, GL_FALSE},        {GL_TEXTURE_2D, GL_FALSE},
                        {GL_CULL_FACE, GL_FALSE},  {GL_NORMALIZE, GL_FALSE}};
    for (const auto& c : capabilities) {
        EXPECT_EQ(glIsEnabled(c.capability), c.on) << "capability 0x" << std::hex << c.capability;
    }
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_FOG_MODE), GL_LINEAR);
    EXPECT_EQ(Float(GL_FOG_START), -100.0f);
    EXPECT_EQ(Float(GL_FOG_END), 100.0f);
    EXPECT_EQ(Float(GL_LINE_WIDTH), 1.5f);
    // Defaults the drawing relies on, which setup must leave alone.
    EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    EXPECT_EQ(environment, GL_MODULATE);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(starsTexture));

    for (GLuint texture : {rocketTexture, fireTexture, starsTexture}) {
        EXPECT_EQ(WidthOf(texture), 256) << "texture " << texture;
    }
}

TEST(Setup, MakesQuadricsInOrderWithOneSettingEach) {
    ASSERT_EQ(SetupIn("quadrics", false), 1);
    const std::vector<std::string> expected = {"new",
                                               "new",
                                               "style wire " + std::to_string(GLU_LINE),
                                               "new",
                                               "texture textured 1",
                                               "new",
                                               "normals flat " + std::to_string(GLU_FLAT)};
    EXPECT_EQ(gluCalls, expected);

    gluCalls.clear();
    EXPECT_EQ(ReleaseQuadrics(), 1);
    const std::vector<std::string> deletions = {"delete plain", "delete wire", "delete textured",
                                                "delete flat"};
    EXPECT_EQ(gluCalls, deletions);
}

TEST(Setup, WithAllImagesMissingStillSucceedsWithThreeNames) {
    ASSERT_EQ(SetupIn("empty", false), 1);
    EXPECT_NE(rocketTexture, 0u);
    EXPECT_NE(rocketTexture, fireTexture);
    EXPECT_NE(fireTexture, starsTexture);
    EXPECT_NE(rocketTexture, starsTexture);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(starsTexture));
    for (GLuint texture : {rocketTexture, fireTexture, starsTexture}) {
        EXPECT_EQ(glIsTexture(texture), GL_TRUE);
        EXPECT_EQ(WidthOf(texture), 0) << "texture " << texture;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Every group draws with the quadrics unchecked, so one that cannot be made
// fails setup (and with it start-up, "Initialization failed"). The others
// are still made, and the teardown deletes exactly those that exist.
TEST(Setup, AQuadricThatCannotBeMadeFailsSetup) {
    const char* names[] = {"plain", "wire", "textured", "flat"};
    for (int refused = 1; refused <= 4; ++refused) {
        SCOPED_TRACE(names[refused - 1]);
        refusedQuadric = refused;
        EXPECT_EQ(SetupIn("refused", false), 0);
        refusedQuadric = 0;
        gluCalls.clear();
        EXPECT_EQ(ReleaseQuadrics(), 1);
        std::vector<std::string> deletions;
        for (int i = 0; i < 4; ++i) {
            if (i != refused - 1) {
                deletions.push_back(std::string("delete ") + names[i]);
            }
        }
        EXPECT_EQ(gluCalls, deletions);
    }
}

// Each file's pixels, as the reader gives them, go to its own texture.
TEST(Setup, EachImageFeedsItsOwnTexture) {
    ASSERT_EQ(SetupIn("feeds", true), 1);
    const struct {
        const char* file;
        GLuint texture;
    } feeds[] = {
        {"rocket.bmp", rocketTexture}, {"fire.bmp", fireTexture}, {"stars.bmp", starsTexture}};
    ASSERT_EQ(uploads.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(feeds[i].file);
        BITMAPINFOHEADER info = {};
        unsigned char* block = ReadBitmapImage(feeds[i].file, &info);
        ASSERT_NE(block, nullptr);
        const std::vector<unsigned char> pixels(block, block + info.biWidth * info.biHeight * 3);
        std::free(block);
        EXPECT_EQ(uploads[i].texture, feeds[i].texture);
        EXPECT_TRUE(uploads[i].pixels == pixels);
    }
}

} // namespace

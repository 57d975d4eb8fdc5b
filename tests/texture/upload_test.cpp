// upload_test.cpp -- CreateTextureFromFile on a real headless Mesa context:
// names, binding, parameters, and the texels read back.

#include "texture/texture.h"
#include "tests/texture/bmp_fixture.h"
#include "tools/harness/gl_context.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <fstream>
#include <string>

namespace {

class Upload : public testing::Test {
  protected:
    void SetUp() override { MakeHeadlessContext(); }

    static GLint Bound() {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }
    static GLint Level0(GLenum what) {
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
        return value;
    }
    static std::vector<unsigned char> Texels(int width, int height) {
        const int stride = (width * 3 + 3) / 4 * 4; // pack alignment 4, the default
        std::vector<unsigned char> texels(stride * height);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
};

// A 4 x 2 file: bottom row (first in the file) red, green, blue, white; top
// row black, grey, yellow, cyan, all stored blue first.
BitmapFile TwoRows() {
    BitmapFile f;
    f.height = 2;
    f.pixels = {0, 0, 255, 0,   255, 0,   255, 0,   0,   255, 255, 255,
                0, 0, 0,   128, 128, 128, 0,   255, 255, 255, 255, 0};
    return f;
}

const std::vector<unsigned char> kTwoRowsRgb = {255, 0,   0,   0,   255, 0, 0,   0,
                                                255, 255, 255, 255, 0,   0, 0,   128,
                                                128, 128, 255, 255, 0,   0, 255, 255};

TEST_F(Upload, ThreeCallsGiveDistinctNamesAndLeaveTheLastBound) {
    const std::string path = WriteFixture("two-rows.bmp", EncodeBitmap(TwoRows()));
    GLuint names[3] = {};
    for (GLuint& name : names) {
        CreateTextureFromFile(path.c_str(), &name);
    }
    EXPECT_NE(names[0], 0u);
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_NE(names[0], names[2]);
    EXPECT_EQ(Bound(), static_cast<GLint>(names[2]));
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
}

TEST_F(Upload, SetsRepeatAndLinearAndUploadsFirstFileRowAtTZero) {
    const std::string path = WriteFixture("two-rows.bmp", EncodeBitmap(TwoRows()));
    GLuint name = 0;
    CreateTextureFromFile(path.c_str(), &name);
    const struct {
        GLenum parameter;
        GLint value;
    } expected[] = {{GL_TEXTURE_WRAP_S, GL_REPEAT},
                    {GL_TEXTURE_WRAP_T, GL_REPEAT},
                    {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                    {GL_TEXTURE_MIN_FILTER, GL_LINEAR}};
    for (const auto& e : expected) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, e.parameter, &value);
        EXPECT_EQ(value, e.value) << "parameter 0x" << std::hex << e.parameter;
    }
    EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(Level0(GL_TEXTURE_HEIGHT), 2);
    EXPECT_EQ(Texels(4, 2), kTwoRowsRgb);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Upload, PaddedRowsAndALongerBlockUploadOnlyTheirPixels) {
    BitmapFile padded;
    padded.width = 3;
    padded.height = 2;
    padded.pixels = {30, 20, 10, 60, 50, 40, 90, 80, 70, 0xEE, 0xEE, 0xEE,
                     31, 21, 11, 61, 51, 41, 91, 81, 71, 0xEE, 0xEE, 0xEE};
    GLuint name = 0;
    CreateTextureFromFile(WriteFixture("padded.bmp", EncodeBitmap(padded)).c_str(), &name);
    const std::vector<unsigned char> paddedRgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0,
                                                  11, 21, 31, 41, 51, 61, 71, 81, 91, 0, 0, 0};
    std::vector<unsigned char> texels = Texels(3, 2);
    for (int row = 0; row < 2; ++row) { // the pack padding is not the texture's
        std::fill(texels.begin() + row * 12 + 9, texels.begin() + row * 12 + 12, 0);
    }
    EXPECT_EQ(texels, paddedRgb);

    BitmapFile longer = TwoRows();
    longer.pixels.insert(longer.pixels.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    CreateTextureFromFile(WriteFixture("longer.bmp", EncodeBitmap(longer)).c_str(), &name);
    EXPECT_EQ(Level0(GL_TEXTURE_HEIGHT), 2);
    EXPECT_EQ(Texels(4, 2), kTwoRowsRgb);
}

TEST_F(Upload, RefusedFilesStillGetANameBoundAndNoImage) {
    BitmapFile wrongMark = TwoRows();
    wrongMark.mark = 0x4E42;
    BitmapFile truncated = TwoRows();
    truncated.keep = 60;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    BitmapFile tooWide; // fine for the reader, too wide for this context
    tooWide.width = largest + 1;
    tooWide.pixels.assign((tooWide.width * 3 + 3) / 4 * 4, 7);
    const std::string paths[] = {
        FixtureFolder() + "/missing.bmp",
        WriteFixture("wrong-mark.bmp", EncodeBitmap(wrongMark)),
        WriteFixture("truncated.bmp", EncodeBitmap(truncated)),
        WriteFixture("too-wide.bmp", EncodeBitmap(tooWide)),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        GLuint name = 0;
        CreateTextureFromFile(path.c_str(), &name);
        EXPECT_NE(name, 0u);
        EXPECT_EQ(Bound(), static_cast<GLint>(name));
        EXPECT_EQ(glIsTexture(name), GL_TRUE);
        EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), 0);
        GLint minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// An image the context cannot take is refused from its header: its pixels,
// all present in the file, are never read.
TEST_F(Upload, AnImageLargerThanTheContextTakesIsRefusedBeforeItsPixelsAreRead) {
    ASSERT_GE(BytesReadSoFar(), 0) << "no /proc/self/io here";
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const struct {
        const char* name;
        std::int32_t width, height;
    } cases[] = {{"too-wide.bmp", largest + 1, 64}, {"too-high.bmp", 64, largest + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFile image;
        image.width = c.width;
        image.height = c.height;
        image.pixels.assign(static_cast<std::size_t>((c.width * 3 + 3) / 4 * 4) * c.height, 7);
        const std::string path = WriteFixture(c.name, EncodeBitmap(image));
        const long long before = BytesReadSoFar();
        GLuint name = 0;
        CreateTextureFromFile(path.c_str(), &name);
        const long long read = BytesReadSoFar() - before;
        EXPECT_LT(read, static_cast<long long>(image.pixels.size() / 16))
            << "of " << image.pixels.size() << " pixel bytes";
        EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace

namespace {

// A new folder in the fixtures' folder.
std::string FreshFolder(const std::string& name) {
    std::string folder = FixtureFolder() + "/" + name;
    EXPECT_EQ(mkdir(folder.c_str(), 0755), 0) << folder;
    return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Puts one kind of thing under path: "good" and "bad" images, or what is
// not a readable regular file.
void Put(const std::string& kind, const std::string& path) {
    if (kind == "good") {
        const std::vector<unsigned char> file = EncodeBitmap(TwoRows());
        WriteFile(path, std::string(file.begin(), file.end()));
    } else if (kind == "bad") {
        WriteFile(path, std::string(64, 'x'));
    } else if (kind == "directory") {
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    } else if (kind == "fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "device") {
        ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    } else if (kind == "dangling") {
        ASSERT_EQ(symlink("nowhere", path.c_str()), 0);
    } else if (kind == "loop") {
        ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);
    } else {
        ASSERT_EQ(kind, "");
    }
}

// Replaces every {A} and {B} in text by the folder given for it.
std::string Placed(std::string text, const std::string& a, const std::string& b) {
    for (const auto& [mark, folder] : {std::pair<std::string, std::string>{"{A}", a}, {"{B}", b}}) {
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
            text.replace(at, mark.size(), folder);
        }
    }
    return text;
}

// Looking beyond the working folder, in the working folder and then the
// folders A and B of imageFolders: what is not a readable regular file is
// passed over; the first readable one decides; an image found nowhere
// usable gets one line that says why for each place looked in.
TEST_F(Upload, TheSearchPassesOverWhatIsNotAReadableRegularFile) {
    const struct {
        const char* name;
        const char *working, *a, *b;
        bool textured;
        const char* line; // {A} and {B} stand for the folders
    } cases[] = {
        {"good-in-b", "", "", "good", true, ""},
        {"directory-hides-nothing", "directory", "good", "", true, ""},
        {"links-passed-over", "dangling", "loop", "good", true, ""},
        {"devices-passed-over", "fifo", "device", "good", true, ""},
        {"nowhere", "", "", "", false,
         "no usable nowhere (working folder: not there; {A}: not there; {B}: not there)"},
        {"every-kind", "directory", "fifo", "loop", false,
         "no usable every-kind (working folder: a directory; {A}: not a regular file; "
         "{B}: not readable)"},
        {"first-readable-decides", "dangling", "bad", "good", false,
         "no usable first-readable-decides (working folder: not there; {A}: not an "
         "uncompressed 24-bit BMP)"},
    };
    const std::string working = FreshFolder("search-working");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(working.c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = FreshFolder(std::string("search-a-") + c.name);
        const std::string b = FreshFolder(std::string("search-b-") + c.name);
        Put(c.working, working + "/" + c.name);
        Put(c.a, a + "/" + c.name);
        Put(c.b, b + "/" + c.name);
        imageFolders[0] = a.c_str();
        imageFolders[1] = b.c_str();
        imageFolders[2] = nullptr;
        GLuint name = 0;
        testing::internal::CaptureStderr();
        CreateTextureFromFile(c.name, &name);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said,
                  *c.line ? "veltmoor: " + Placed(c.line, a, b) + "; drawn without it\n" : "");
        EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), c.textured ? 4 : 0);
        if (c.textured) {
            EXPECT_EQ(Texels(4, 2), kTwoRowsRgb);
        }
    }
    ASSERT_EQ(chdir(previous), 0);

    // A name with a folder in it is only tried as it is.
    GLuint name = 0;
    testing::internal::CaptureStderr();
    const std::string named = working + "/good-in-b";
    CreateTextureFromFile(named.c_str(), &name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "veltmoor: no usable " + named + " (not there); drawn without it\n");
    imageFolders[0] = nullptr;
}

} // namespace

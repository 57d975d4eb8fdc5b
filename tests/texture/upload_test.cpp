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

// Bytes this process has read from files so far (/proc/self/io), or -1.
long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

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

// Looking beyond the working folder: the first folder of imageFolders that
// has the image gives it; one found nowhere or refused is named on
// standard error, and a name with a folder in it is taken as it is.
TEST_F(Upload, ImagesFoundInTheFoldersAfterTheWorkingFolder) {
    const std::string empty = FreshFolder("folders-empty");
    const std::string first = FreshFolder("folders-first");
    const std::string second = FreshFolder("folders-second");
    const std::vector<unsigned char> file = EncodeBitmap(TwoRows());
    WriteFile(second + "/only-second.bmp", std::string(file.begin(), file.end()));
    WriteFile(first + "/refused.bmp", "not a bitmap");
    WriteFile(second + "/refused.bmp", std::string(file.begin(), file.end()));
    imageFolders[0] = empty.c_str();
    imageFolders[1] = first.c_str();
    imageFolders[2] = second.c_str();
    imageFolders[3] = nullptr;

    GLuint name = 0;
    testing::internal::CaptureStderr();
    CreateTextureFromFile("only-second.bmp", &name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(Texels(4, 2), kTwoRowsRgb);

    // The first folder that has the name decides, even when it is refused there.
    testing::internal::CaptureStderr();
    CreateTextureFromFile("refused.bmp", &name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "veltmoor: " + first +
                  "/refused.bmp is not an image Veltmoor can use (an "
                  "uncompressed 24-bit BMP); drawn without it\n");
    EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), 0);

    testing::internal::CaptureStderr();
    CreateTextureFromFile("nowhere.bmp", &name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "veltmoor: nowhere.bmp not found (looked in the working folder, " + empty + ", " +
                  first + ", " + second + "); drawn without it\n");

    testing::internal::CaptureStderr();
    CreateTextureFromFile((empty + "/only-second.bmp").c_str(), &name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "veltmoor: " + empty +
                  "/only-second.bmp not found (looked in the working "
                  "folder); drawn without it\n");
    imageFolders[0] = nullptr;
}

} // namespace

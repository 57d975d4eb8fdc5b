// images_test.cpp -- veltmoor-images: what it writes passes our own reader
// with the promised layout, repeats byte for byte, and tiles without seams.

#include "texture/texture.h"
#include "tests/texture/bmp_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

const int kSide = 256;

std::vector<unsigned char> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the generator into a new folder and gives the folder.
std::string Generate(const char* folderName) {
    const std::string folder = FixtureFolder() + "/" + folderName;
    const std::string command =
        std::string("mkdir -p '") + folder + "' && '" + VELTMOOR_IMAGES_TOOL + "' '" + folder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return folder;
}

// Mean colour difference between columns a and b (or rows, when across).
double EdgeStep(const unsigned char* rgb, int a, int b, bool rows) {
    double sum = 0;
    for (int i = 0; i < kSide; ++i) {
        const int pa = rows ? (a * kSide + i) : (i * kSide + a);
        const int pb = rows ? (b * kSide + i) : (i * kSide + b);
        for (int c = 0; c < 3; ++c) {
            sum += std::abs(rgb[pa * 3 + c] - rgb[pb * 3 + c]);
        }
    }
    return sum / kSide;
}

// The step across the wrap edge, against the largest step between
// neighbouring columns (rows) inside the picture.
void ExpectSeamless(const unsigned char* rgb, bool rows) {
    double largestInside = 0;
    for (int i = 0; i + 1 < kSide; ++i) {
        largestInside = std::max(largestInside, EdgeStep(rgb, i, i + 1, rows));
    }
    EXPECT_LE(EdgeStep(rgb, kSide - 1, 0, rows), largestInside) << (rows ? "rows" : "columns");
}

TEST(Images, PassTheReaderAs256Square24BitBottomUpWithExactSize) {
    const std::string folder = Generate("first");
    const struct {
        const char* name;
        bool tilesAlongT;
    } images[] = {{"rocket.bmp", false}, {"fire.bmp", true}, {"stars.bmp", true}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.name);
        const std::string path = folder + "/" + image.name;
        BITMAPINFOHEADER info = {};
        unsigned char* rgb = ReadBitmapImage(path.c_str(), &info);
        ASSERT_NE(rgb, nullptr);
        EXPECT_EQ(info.biWidth, kSide);
        EXPECT_EQ(info.biHeight, kSide); // positive: bottom-up
        EXPECT_EQ(info.biBitCount, 24);
        EXPECT_EQ(info.biCompression, 0u);
        EXPECT_EQ(info.biSizeImage, static_cast<std::uint32_t>(kSide * kSide * 3));
        EXPECT_EQ(Slurp(path).size(), 54u + kSide * kSide * 3);
        ExpectSeamless(rgb, false);
        if (image.tilesAlongT) {
            ExpectSeamless(rgb, true);
        }
        std::free(rgb);
    }
}

TEST(Images, AreTheSameOnEveryRun) {
    const std::string first = Generate("run-a");
    const std::string second = Generate("run-b");
    for (const char* name : {"rocket.bmp", "fire.bmp", "stars.bmp"}) {
        EXPECT_EQ(Slurp(first + "/" + name), Slurp(second + "/" + name)) << name;
    }
}

} // namespace

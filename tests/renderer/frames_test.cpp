// frames_test.cpp -- the renderer on OpenGL ES 3 against Mesa's own
// fixed-function pipeline: the same frames of the real scene captured by
// veltmoor-capture (desktop GL) and veltmoor-capture-gles (the renderer),
// compared pixel by pixel. Difference pictures (differing pixels in red)
// are written beside the captures, in this test's build folder.

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/visual/image_compare.h"

namespace {

namespace fs = std::filesystem;

// A pixel differs when a channel is off by more than 8 of 255; at most 1 %
// of the pixels may differ.
const double kAllowedShare = 0.01;

// Runs a program with its output on ours; its exit code, -1 if it died.
int Run(const std::vector<std::string>& arguments) {
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

const fs::path kOutput = RENDERER_FRAMES_DIR;

// Both captures of one job, once per test program.
void Capture(const std::string& job, const std::vector<std::string>& what) {
    for (const char* side : {"mesa", "renderer"}) {
        fs::path folder = kOutput / side / job;
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<std::string> arguments = {
            side == std::string("mesa") ? VELTMOOR_CAPTURE : VELTMOOR_CAPTURE_GLES, "--images",
            VELTMOOR_IMAGE_DIR, "--out", folder.string()};
        arguments.insert(arguments.end(), what.begin(), what.end());
        ASSERT_EQ(Run(arguments), 0) << side << " capture of " << job << " failed";
    }
}

struct FrameCase {
    const char* job;  // folder of the capture run
    const char* file; // picture in it
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.job << "/" << c.file;
}

class RendererFrames : public ::testing::TestWithParam<FrameCase> {
  protected:
    static void SetUpTestSuite() {
        // The start and the long run, then a flight with the arrow keys.
        Capture("start",
                {"--frames", RENDERER_FRAMES_LAST > 360 ? "1,2,90,360,2801" : "1,2,90,360"});
        Capture("flight", {"--view", "flight"});
    }
};

TEST_P(RendererFrames, MatchMesa) {
    const FrameCase& c = GetParam();
    RgbImage mesa, ours;
    std::string error;
    ASSERT_TRUE(ReadPng((kOutput / "mesa" / c.job / c.file).string(), &mesa, &error)) << error;
    ASSERT_TRUE(ReadPng((kOutput / "renderer" / c.job / c.file).string(), &ours, &error)) << error;
    ImageComparison comparison = CompareImages(ours, mesa);
    ASSERT_TRUE(comparison.sameSize);
    const fs::path difference =
        kOutput / (std::string(c.job) + "-" + fs::path(c.file).stem().string() + ".diff.png");
    fs::remove(difference);
    ASSERT_TRUE(WritePng(difference.string(), DifferenceImage(ours, mesa), &error)) << error;
    const double share = (double)comparison.differingPixels / ((double)mesa.width * mesa.height);
    std::printf("%s/%s: %ld pixels (%.3f %%) differ by more than %d, largest %d\n", c.job, c.file,
                comparison.differingPixels, 100.0 * share, kChannelTolerance,
                comparison.largestDifference);
    EXPECT_LE(share, kAllowedShare) << "difference picture: " << difference;
}

const FrameCase kFrames[] = {
    {"start", "frame-0001.png"},   {"start", "frame-0002.png"},
    {"start", "frame-0090.png"},   {"start", "frame-0360.png"},
#if RENDERER_FRAMES_LAST > 360
    {"start", "frame-2801.png"},
#endif
    {"flight", "flight-0060.png"}, {"flight", "flight-0120.png"},
    {"flight", "flight-0180.png"}, {"flight", "flight-0220.png"},
};

std::string FrameName(const ::testing::TestParamInfo<FrameCase>& info) {
    std::string name =
        std::string(info.param.job) + "_" + fs::path(info.param.file).stem().string();
    for (char& ch : name) {
        ch = ch == '-' ? '_' : ch;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Frames, RendererFrames, ::testing::ValuesIn(kFrames), FrameName);

} // namespace

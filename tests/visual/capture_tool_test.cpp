// capture_tool_test.cpp -- veltmoor-capture's command line: refusals with
// their exit codes, the files it may replace, and repeatable output.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <png.h>

#include "tests/visual/run_tool.h"
#include "tools/capture/png_file.h"

namespace {

namespace fs = std::filesystem;

// A fresh, empty folder of the test's own under the test output.
fs::path Scratch(const std::string& name) {
    fs::path folder = fs::path(VISUAL_OUTPUT_DIR) / "tool" / name;
    // Clears what an earlier run left behind. Two tests sharing a name would delete each other's
    // files, so each call uses its own.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string Contents(const fs::path& path) {
    // Binary mode and stream buffer iterators keep each byte, white space included. A file that
    // cannot be opened reads as an empty string, so two missing files would compare equal; callers
    // check the exit code first.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the next step runs.
    std::ofstream(path, std::ios::binary) << text;
}

// A 2 x 2 PNG without the capture program's mark.
void WriteForeignPng(const fs::path& path) {
    png_image image = {};
    // libpng's simplified interface needs a zeroed structure with its version filled in before the
    // call.
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 2;
    image.format = PNG_FORMAT_RGB;
    const unsigned char pixels[12] = {};
    // A row stride of 0 means tightly packed rows: 2 x 2 pixels of 3 bytes are the 12 bytes above.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr));
}

const std::string kImages = VELTMOOR_IMAGE_DIR;

TEST(CaptureTool, RefusesBadOptionsWithExitCode2) {
    const fs::path out = Scratch("bad-options");
    // Each case is one bad request and a part of the message it must give. The limits are tried
    // from just outside: 0 is below the first frame and 100001 above the last. The unknown key Q
    // is reported in lower case.
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{}, "nothing to capture"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "bad frame item \"0\""},
        {{"--frames", "9-3"}, "bad frame item \"9-3\""},
        {{"--frames", "1,,2"}, "bad frame item \"\""},
        {{"--frames", "1-9/0"}, "bad step"},
        {{"--frames", "100001"}, "bad frame item"},
        {{"--frames", "3", "--keys", "1-3:Q"}, "unknown key \"q\""},
        {{"--frames", "3", "--keys", "1-3"}, "bad key item \"1-3\""},
        {{"--view", "nowhere"}, "unknown view \"nowhere\""},
        {{"--view", "start", "--keys", "1:A"}, "leave out --keys"},
        {{"--view", "all", "--frames", "1"}, "--frames goes with one named --view"},
        {{"--view", "start", "--view", "rocket", "--frames", "1"}, "--frames goes with one"},
        {{"--out="}, "--out needs a folder"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += " " + argument;
        }
        SCOPED_TRACE("veltmoor-capture" + shown);
        std::vector<std::string> arguments = {"--images", kImages, "--out", out.string()};
        // The case's arguments go last, after a good image and output folder. That way "--frames"
        // with no value really ends the command line, and "--out=" comes after a valid --out.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ToolRun run = RunCapture(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // Checked once after all the cases, since a file left by one of them would still be there.
    EXPECT_TRUE(fs::is_empty(out));
}

TEST(CaptureTool, RefusesUnusableFoldersWithExitCode1) {
    const fs::path scratch = Scratch("folders");
    fs::create_directory(scratch / "no-images");
    WriteText(scratch / "a-file", "not a folder");
    fs::create_directory(scratch / "bad-images");
    for (const char* name : {"rocket.bmp", "fire.bmp", "stars.bmp"}) {
        // The files exist and start like a bitmap, so a check for presence alone or for the first
        // two letters would let them through.
        WriteText(scratch / "bad-images" / name, "BM but no bitmap");
    }
    const std::string out = (scratch / "out").string();
    // The first four cases spoil the image folder and the last three the output folder, with the
    // other one usable. An output folder cannot be made beneath a plain file, nor when its parent
    // is missing: the tool is not to create the whole chain.
    struct Case {
        std::string images, out;
        const char* message;
    } cases[] = {
        {(scratch / "missing").string(), out, "does not exist"},
        {(scratch / "a-file").string(), out, "does not exist or is not a folder"},
        {(scratch / "no-images").string(), out, "rocket.bmp is missing"},
        {(scratch / "bad-images").string(), out, "not a usable BMP"},
        {kImages, (scratch / "a-file").string(), "is not a folder"},
        {kImages, (scratch / "a-file" / "out").string(), "cannot make output folder"},
        {kImages, (scratch / "missing" / "out").string(), "cannot make output folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("--images " + c.images + " --out " + c.out);
        ToolRun run = RunCapture({"--view", "start", "--images", c.images, "--out", c.out});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // The plain file was given as image folder, as output folder and as a parent, and must have
    // survived all three.
    EXPECT_EQ(Contents(scratch / "a-file"), "not a folder");
}

TEST(CaptureTool, ReplacesOnlyPicturesItWroteItself) {
    const fs::path out = Scratch("replace");
    WriteText(out / "start.png", "someone else's notes");
    WriteForeignPng(out / "start-90.png");
    // The link's target does not exist. A check that follows links would find nothing in the way,
    // and writing would then create elsewhere.png through it.
    fs::create_symlink("elsewhere.png", out / "rocket.png");
    for (const char* view : {"start", "start-90", "rocket"}) {
        SCOPED_TRACE(view);
        ToolRun run = RunCapture({"--view", view, "--images", kImages, "--out", out.string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("will not replace"), std::string::npos) << run.output;
    }
    EXPECT_EQ(Contents(out / "start.png"), "someone else's notes");
    EXPECT_FALSE(IsCapturePng((out / "start-90.png").string()));
    EXPECT_TRUE(fs::is_symlink(out / "rocket.png"));

    // Nothing is written while any target is refused, then its own files are
    // replaced freely.
    ToolRun refused = RunCapture(
        {"--view", "mirror", "--view", "start", "--images", kImages, "--out", out.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(fs::exists(out / "mirror.png"));
    fs::remove(out / "start.png");
    // The first run writes both files anew; the second meets them with the tool's own mark and has
    // to replace them.
    for (int run = 0; run < 2; ++run) {
        ToolRun written = RunCapture(
            {"--view", "mirror", "--view", "start", "--images", kImages, "--out", out.string()});
        EXPECT_EQ(written.exitCode, 0) << written.output;
    }
    EXPECT_TRUE(IsCapturePng((out / "start.png").string()));
    EXPECT_TRUE(IsCapturePng((out / "mirror.png").string()));
}

TEST(CaptureTool, SameFramesTwiceGiveTheSameBytes) {
    const fs::path first = Scratch("twice-1");
    const fs::path second = Scratch("twice-2");
    for (const fs::path& out : {first, second}) {
        // The step of 2 picks frames 3, 5 and 7 from the range, so with frame 1 there are four
        // pictures. The key ranges together cover all the frames from 1 to 7.
        ToolRun run = RunCapture({"--frames", "1,3-7/2", "--keys", "1-2:Left+Up,3-7:z", "--images",
                                  kImages, "--out", out.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(first)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order. Comparing the whole sorted list also shows that no
    // extra files, such as frame 2, were written.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-0001.png", "frame-0003.png", "frame-0005.png",
                                               "frame-0007.png"}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Contents(first / name), Contents(second / name));
    }
    // The keys are held: without them frame 3 looks different.
    const fs::path still = Scratch("twice-no-keys");
    // The exit code is asserted because a missing picture would read as empty and so pass as
    // different.
    ASSERT_EQ(RunCapture({"--frames", "3", "--images", kImages, "--out", still.string()}).exitCode,
              0);
    EXPECT_NE(Contents(first / "frame-0003.png"), Contents(still / "frame-0003.png"));
}

TEST(CaptureTool, WritesChosenFramesOfANamedView) {
    const fs::path out = Scratch("view-frames") / "made"; // the capture makes it
    // The frames are asked for in reverse, yet each file is named after its frame number.
    ToolRun run = RunCapture(
        {"--view", "flight", "--frames", "2,1", "--images", kImages, "--out", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(IsCapturePng((out / "flight-0001.png").string()));
    EXPECT_TRUE(IsCapturePng((out / "flight-0002.png").string()));
    RgbImage image;
    std::string error;
    ASSERT_TRUE(ReadPng((out / "flight-0002.png").string(), &image, &error)) << error;
    EXPECT_EQ(image.width, 1000);
    EXPECT_EQ(image.height, 400);
}

} // namespace

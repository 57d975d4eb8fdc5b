// visual_test.cpp -- every named view rendered headless by veltmoor-capture
// and compared with its reference picture in tests/visual/reference.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/visual/image_compare.h"
#include "tests/visual/run_tool.h"
#include "tools/capture/frame_script.h"
#include "tools/capture/views.h"

// Names the view in gtest's messages, instead of dumping its bytes.
void PrintTo(const NamedView& view, std::ostream* stream) {
    *stream << view.name;
}

namespace {

namespace fs = std::filesystem;

class ViewTest : public ::testing::TestWithParam<NamedView> {};

// Compares one captured frame; on a mismatch writes the difference picture
// beside the rendered one and names both.
void ExpectMatchesReference(const std::string& rendered, const std::string& reference) {
    RgbImage renderedImage, referenceImage;
    std::string error;
    // A failed ASSERT returns from this function only, so the caller's loop still goes on to the
    // view's next frame.
    ASSERT_TRUE(ReadPng(rendered, &renderedImage, &error)) << error;
    ASSERT_TRUE(ReadPng(reference, &referenceImage, &error))
        << error << "\n(new view? renew the references with scripts/renew-references.sh)";
    ImageComparison comparison = CompareImages(renderedImage, referenceImage);
    ASSERT_TRUE(comparison.sameSize)
        << rendered << " is " << renderedImage.width << " x " << renderedImage.height
        << ", its reference " << reference << " " << referenceImage.width << " x "
        << referenceImage.height;
    if (ImagesMatch(comparison, referenceImage)) {
        return;
    }
    // Only the last extension is replaced: a rendered x.png gives x.diff.png in the same folder.
    const std::string difference = fs::path(rendered).replace_extension(".diff.png").string();
    // WritePng makes only new files, so an older difference picture has to go first.
    fs::remove(difference);
    ASSERT_TRUE(WritePng(difference, DifferenceImage(renderedImage, referenceImage), &error))
        << error;
    // The cast makes the product and the percentage below floating point: 200 differing pixels of
    // 1000 x 400 print as 0.05%.
    const double pixels = (double)referenceImage.width * referenceImage.height;
    ADD_FAILURE() << comparison.differingPixels << " pixels ("
                  << 100.0 * comparison.differingPixels / pixels << "%, allowed "
                  << 100.0 * kDifferingShare << "%) differ by more than " << kChannelTolerance
                  << " in a channel (largest difference " << comparison.largestDifference
                  << ")\n  reference:  " << reference << "\n  rendered:   " << rendered
                  << "\n  difference: " << difference << " (differing pixels in red)";
}

TEST_P(ViewTest, MatchesReference) {
    const NamedView& view = GetParam();
    const fs::path output = fs::path(VISUAL_OUTPUT_DIR) / view.name;
    // Emptying the view's own folder keeps a frame left by an earlier run from passing as this
    // run's result.
    fs::remove_all(output);
    fs::create_directories(output);

    ToolRun run =
        RunCapture({"--view", view.name, "--images", VELTMOOR_IMAGE_DIR, "--out", output.string()});
    // Stops before any picture is compared when the capture failed; 127 here means the program
    // could not be executed, -1 that it did not exit normally.
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<int> frames;
    std::string error;
    ASSERT_TRUE(ParseFrameList(view.frames, &frames, &error)) << error;
    for (int frame : frames) {
        // One name serves both folders, so a rendered frame and its reference are paired by file
        // name alone.
        const std::string file = ViewFileName(view, frame, (int)frames.size());
        // Adds the file name to each failure reported inside the call, including those that carry
        // only a read error.
        SCOPED_TRACE(file);
        ExpectMatchesReference((output / file).string(),
                               (fs::path(VISUAL_REFERENCE_DIR) / file).string());
    }
}

std::string ViewTestName(const ::testing::TestParamInfo<NamedView>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        // gtest takes only letters, digits and underscores in a parameter name, so "a-b" becomes
        // "a_b"; names must stay unique after this, so two views may not differ only in that
        // character.
        c = c == '-' ? '_' : c;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Views, ViewTest, ::testing::ValuesIn(NamedViews()), ViewTestName);

} // namespace

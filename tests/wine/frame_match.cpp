// frame_match.cpp -- wine-frame-match: which of the Linux program's first
// frames a screenshot of the Windows program shows, and whether it matches
// that frame within the visual tests' tolerance.
//
// Usage: wine-frame-match SHOT.png IMAGE_DIR FIRST LAST
// Renders frames 1 .. LAST headless with the images of IMAGE_DIR (an empty
// folder gives the untextured scene), compares SHOT with each of frames
// FIRST .. LAST and reports the closest. Exit 0 when it matches, 1 when not
// (with SHOT.diff.png beside the shot), 2 on a usage or file error.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/visual/image_compare.h"
#include "tools/capture/frame_image.h"
#include "tools/harness/frame_harness.h"

namespace {

const int kWidth = 1000;
const int kHeight = 400;

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: wine-frame-match SHOT.png IMAGE_DIR FIRST LAST\n");
        return 2;
    }
    const std::string shotPath = argv[1];
    const int first = std::atoi(argv[3]);
    const int last = std::atoi(argv[4]);
    if (first < 1 || last < first) {
        std::fprintf(stderr, "wine-frame-match: frames %s .. %s make no range\n", argv[3], argv[4]);
        return 2;
    }
    RgbImage shot;
    std::string error;
    if (!ReadPng(shotPath, &shot, &error)) {
        std::fprintf(stderr, "wine-frame-match: %s\n", error.c_str());
        return 2;
    }
    if (shot.width != kWidth || shot.height != kHeight) {
        std::fprintf(stderr, "wine-frame-match: %s is %d x %d, not %d x %d\n", shotPath.c_str(),
                     shot.width, shot.height, kWidth, kHeight);
        return 1;
    }

    StartHeadlessScene(argv[2], kWidth, kHeight);
    RunFrames(1, first - 1);
    int best = 0;
    ImageComparison bestComparison;
    RgbImage bestFrame;
    for (int frame = first; frame <= last; ++frame) {
        RunFrames(frame, frame);
        RgbImage rendered = ReadFrameImage(kWidth, kHeight);
        ImageComparison comparison = CompareImages(shot, rendered);
        if (best == 0 || comparison.differingPixels < bestComparison.differingPixels) {
            best = frame;
            bestComparison = comparison;
            bestFrame = rendered;
        }
    }
    StopHeadlessScene();

    const double share = 100.0 * bestComparison.differingPixels / ((double)kWidth * kHeight);
    std::printf("closest frame %d: %ld pixels (%.4f%%, allowed %.4f%%) differ by more than %d, "
                "largest difference %d\n",
                best, bestComparison.differingPixels, share, 100.0 * kDifferingShare,
                kChannelTolerance, bestComparison.largestDifference);
    if (ImagesMatch(bestComparison, bestFrame)) {
        return 0;
    }
    const std::string diffPath = shotPath.substr(0, shotPath.rfind('.')) + ".diff.png";
    std::remove(diffPath.c_str());
    if (WritePng(diffPath, DifferenceImage(shot, bestFrame), &error)) {
        std::printf("difference: %s (differing pixels in red)\n", diffPath.c_str());
    }
    return 1;
}

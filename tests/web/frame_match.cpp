// frame_match.cpp -- web-frame-match: whether a screenshot of the browser
// version's canvas shows the desktop's frame N, drawn by Mesa's
// fixed-function OpenGL headless, within the bound the renderer is held to
// against Mesa: at most 1 % of the pixels differ by more than 8 of 255.
//
// Usage: web-frame-match SHOT.png IMAGE_DIR FRAME
//        web-frame-match SHOT.png --reference REFERENCE.png
// Renders frames 1 .. FRAME with the images of IMAGE_DIR and compares the
// last with SHOT (or compares SHOT with a picture made elsewhere, such as
// the renderer's own frame on the desktop); writes SHOT.diff.png (differing
// pixels in red) and SHOT.desktop.png beside the shot. Exit 0 when it
// matches, 1 when not, 2 on a usage or file error.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/visual/image_compare.h"
#include "tools/harness/frame_harness.h"

namespace {

const int kWidth = 1000;
const int kHeight = 400;
// The renderer's bound against Mesa, wider than the visual tests' own.
const double kBrowserDifferingShare = 0.01;

std::string Beside(const std::string& shot, const char* suffix) {
    return shot.substr(0, shot.rfind('.')) + suffix;
}

// Writes a picture, in place of an older one (WritePng makes only new files).
void Replace(const std::string& path, const RgbImage& image) {
    std::string error;
    std::remove(path.c_str());
    if (!WritePng(path, image, &error)) {
        std::fprintf(stderr, "web-frame-match: %s\n", error.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: web-frame-match SHOT.png IMAGE_DIR FRAME\n");
        return 2;
    }
    const std::string shotPath = argv[1];
    const bool given = std::string(argv[2]) == "--reference";
    const int frame = given ? 0 : std::atoi(argv[3]);
    if (!given && frame < 1) {
        std::fprintf(stderr, "web-frame-match: frame %s is not a frame number\n", argv[3]);
        return 2;
    }
    RgbImage shot;
    std::string error;
    if (!ReadPng(shotPath, &shot, &error)) {
        std::fprintf(stderr, "web-frame-match: %s\n", error.c_str());
        return 2;
    }
    if (shot.width != kWidth || shot.height != kHeight) {
        std::fprintf(stderr, "web-frame-match: %s is %d x %d, not %d x %d\n", shotPath.c_str(),
                     shot.width, shot.height, kWidth, kHeight);
        return 1;
    }

    RgbImage desktop;
    if (given) {
        if (!ReadPng(argv[3], &desktop, &error)) {
            std::fprintf(stderr, "web-frame-match: %s\n", error.c_str());
            return 2;
        }
    } else {
        StartHeadlessScene(argv[2], kWidth, kHeight);
        RunFrames(1, frame);
        desktop = FromBottomRowFirst(ReadColorBuffer(kWidth, kHeight), kWidth, kHeight);
        StopHeadlessScene();
    }

    if (desktop.width != kWidth || desktop.height != kHeight) {
        std::fprintf(stderr, "web-frame-match: the reference is not %d x %d\n", kWidth, kHeight);
        return 2;
    }
    ImageComparison comparison = CompareImages(shot, desktop);
    const double share = 100.0 * comparison.differingPixels / ((double)kWidth * kHeight);
    std::printf("%s: %ld pixels (%.4f%%, allowed %.4f%%) differ by more than %d, "
                "largest difference %d\n",
                given ? argv[3] : ("frame " + std::to_string(frame)).c_str(),
                comparison.differingPixels, share, 100.0 * kBrowserDifferingShare,
                kChannelTolerance, comparison.largestDifference);
    Replace(Beside(shotPath, ".desktop.png"), desktop);
    Replace(Beside(shotPath, ".diff.png"), DifferenceImage(shot, desktop));
    std::printf("difference: %s (differing pixels in red)\n",
                Beside(shotPath, ".diff.png").c_str());
    return ImagesMatch(comparison, desktop, kBrowserDifferingShare) ? 0 : 1;
}

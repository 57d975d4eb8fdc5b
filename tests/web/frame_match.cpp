// frame_match.cpp -- web-frame-match: whether a screenshot of the browser
// version's canvas shows the desktop's frame N, drawn by Mesa's
// fixed-function OpenGL headless: at most 0.2 % of the pixels differ by
// more than 8 of 255, and in each region named, at most 6 % of its own.
//
// Usage: web-frame-match SHOT.png IMAGE_DIR FRAME [--region X,Y,W,H]...
//        web-frame-match SHOT.png --reference REFERENCE.png [--region ...]
// Renders frames 1 .. FRAME with the images of IMAGE_DIR and compares the
// last with SHOT (or compares SHOT with a picture made elsewhere, such as
// the renderer's own frame on the desktop); writes SHOT.diff.png (differing
// pixels in red) and SHOT.desktop.png beside the shot. A region (pixels
// from the top left) is a part of the picture held to its own bound, such
// as the wire spheres. Exit 0 when it matches, 1 when not, 2 on a usage or
// file error.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/visual/image_compare.h"
#include "tools/harness/frame_harness.h"

namespace {

const int kWidth = 1000;
const int kHeight = 400;
// The browser's bound against Mesa, wider than the visual tests' own.
const double kBrowserDifferingShare = 0.002;
// The share of a named region's pixels allowed to differ: the wire spheres
// drawn as open nets differ in 12 to 16 % of theirs.
const double kRegionShare = 0.06;

struct Region {
    int x, y, width, height;
};

// The part of image inside region (clipped to the image).
RgbImage Crop(const RgbImage& image, const Region& region) {
    RgbImage part;
    int x0 = std::max(0, region.x), y0 = std::max(0, region.y);
    int x1 = std::min(image.width, region.x + region.width);
    int y1 = std::min(image.height, region.y + region.height);
    part.width = std::max(0, x1 - x0);
    part.height = std::max(0, y1 - y0);
    for (int y = y0; y < y1; ++y) {
        const unsigned char* row = &image.pixels[3 * ((size_t)y * image.width + x0)];
        part.pixels.insert(part.pixels.end(), row, row + 3 * part.width);
    }
    return part;
}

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
    std::vector<Region> regions;
    while (argc >= 6 && std::string(argv[argc - 2]) == "--region") {
        Region r;
        if (std::sscanf(argv[argc - 1], "%d,%d,%d,%d", &r.x, &r.y, &r.width, &r.height) != 4 ||
            r.width <= 0 || r.height <= 0) {
            std::fprintf(stderr, "web-frame-match: region %s is not X,Y,W,H\n", argv[argc - 1]);
            return 2;
        }
        regions.insert(regions.begin(), r);
        argc -= 2;
    }
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: web-frame-match SHOT.png IMAGE_DIR FRAME [--region X,Y,W,H]...\n");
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
    bool regionsMatch = true;
    for (const Region& r : regions) {
        ImageComparison part = CompareImages(Crop(shot, r), Crop(desktop, r));
        const long allowed = (long)(kRegionShare * r.width * r.height);
        std::printf("region %d,%d,%d,%d: %ld pixels (allowed %ld) differ by more than %d\n", r.x,
                    r.y, r.width, r.height, part.differingPixels, allowed, kChannelTolerance);
        regionsMatch = regionsMatch && part.differingPixels <= allowed;
    }
    return ImagesMatch(comparison, desktop, kBrowserDifferingShare) && regionsMatch ? 0 : 1;
}

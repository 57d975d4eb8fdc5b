// image_compare.cpp -- see image_compare.h.

#include "tests/visual/image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The largest channel difference of pixel i.
int PixelDifference(const RgbImage& a, const RgbImage& b, size_t i) {
    int largest = 0;
    for (size_t c = 0; c < 3; ++c) {
        // The values are widened to int so that a negative difference survives until std::abs.
        largest = std::max(largest, std::abs((int)a.pixels[i * 3 + c] - (int)b.pixels[i * 3 + c]));
    }
    return largest;
}

} // namespace

ImageComparison CompareImages(const RgbImage& rendered, const RgbImage& reference, int tolerance) {
    ImageComparison comparison;
    comparison.sameSize = rendered.width == reference.width && rendered.height == reference.height;
    // Pixel i would be a different place in a picture of another width, or past the end of a
    // smaller one. The counts stay 0 here, so sameSize has to be looked at first.
    if (!comparison.sameSize) {
        return comparison;
    }
    const size_t count = (size_t)reference.width * reference.height;
    for (size_t i = 0; i < count; ++i) {
        int difference = PixelDifference(rendered, reference, i);
        comparison.largestDifference = std::max(comparison.largestDifference, difference);
        // Adds 1 when the comparison is true. A difference equal to the tolerance does not count.
        comparison.differingPixels += difference > tolerance;
    }
    return comparison;
}

bool ImagesMatch(const ImageComparison& comparison, const RgbImage& reference, double share) {
    const double pixels = (double)reference.width * reference.height;
    // A 1000 x 400 picture at a share of 0.0005 may have 200 differing pixels.
    return comparison.sameSize && comparison.differingPixels <= share * pixels;
}

RgbImage DifferenceImage(const RgbImage& rendered, const RgbImage& reference, int tolerance) {
    RgbImage difference = reference;
    const size_t count = (size_t)reference.width * reference.height;
    for (size_t i = 0; i < count; ++i) {
        unsigned char* pixel = &difference.pixels[i * 3];
        if (PixelDifference(rendered, reference, i) > tolerance) {
            pixel[0] = 255;
            pixel[1] = pixel[2] = 0;
        } else {
            // The average of the channels divided by three again: 90, 90, 90 gives 270 / 9 = 30.
            // White gives 85, so no grey comes near the full red.
            unsigned char grey = (unsigned char)((pixel[0] + pixel[1] + pixel[2]) / 9);
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
    return difference;
}

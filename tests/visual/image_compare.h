// image_compare.h -- pixel-by-pixel comparison of a rendered picture with its
// reference, and the picture that shows where they differ.
#pragma once

#include "tools/capture/png_file.h"

// A pixel differs when one of its channels is off by more than this (of 255).
const int kChannelTolerance = 8;
// A picture matches while at most this share of its pixels differ.
const double kDifferingShare = 0.0005;

struct ImageComparison {
    bool sameSize = false;
    long differingPixels = 0;  // pixels with a channel off by more than the tolerance
    int largestDifference = 0; // over all channels of all pixels
};

ImageComparison CompareImages(const RgbImage& rendered, const RgbImage& reference,
                              int tolerance = kChannelTolerance);
// Whether the comparison stays within the bound on differing pixels.
bool ImagesMatch(const ImageComparison& comparison, const RgbImage& reference,
                 double share = kDifferingShare);
// The reference dimmed to grey, with every differing pixel in full red.
// The pictures must be of the same size.
RgbImage DifferenceImage(const RgbImage& rendered, const RgbImage& reference,
                         int tolerance = kChannelTolerance);

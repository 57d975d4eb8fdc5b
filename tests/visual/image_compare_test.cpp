// image_compare_test.cpp -- the tolerance and the bound on differing pixels
// of the picture comparison, on made-up pictures.

#include <gtest/gtest.h>

#include "tests/visual/image_compare.h"

namespace {

// A 100 x 100 picture of one grey.
RgbImage Flat(unsigned char grey) {
    // Three bytes for each of the 10000 pixels, all equal, so any channel can be changed with the
    // same expected result.
    RgbImage image;
    image.width = image.height = 100;
    image.pixels.assign(100 * 100 * 3, grey);
    return image;
}

// Adds delta to one channel of the first `count` pixels.
RgbImage Changed(RgbImage image, int count, int channel, int delta) {
    // The picture is taken by value, so the caller's reference stays as it was. The cast would
    // wrap outside 0 to 255; the tests stay inside, for example 100 + 120 = 220.
    for (int i = 0; i < count; ++i) {
        image.pixels[i * 3 + channel] = (unsigned char)(image.pixels[i * 3 + channel] + delta);
    }
    return image;
}

TEST(CompareImages, CountsPixelsBeyondTheToleranceInAnyChannel) {
    const RgbImage reference = Flat(100);
    // The changes are made around the tolerance in both directions and across all three channels,
    // so a comparison that ignored the sign or skipped a channel would fail. The largest
    // difference is reported even when it is within the tolerance and no pixel counts.
    struct Case {
        int count, channel, delta;
        long differing;
        int largest;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {10000, 1, kChannelTolerance, 0, kChannelTolerance},        // everywhere, within
        {10000, 2, -kChannelTolerance, 0, kChannelTolerance},       // the other way
        {3, 0, kChannelTolerance + 1, 3, kChannelTolerance + 1},    // just beyond, red
        {5, 1, -(kChannelTolerance + 1), 5, kChannelTolerance + 1}, // green, darker
        {7, 2, 120, 7, 120},                                        // blue, far off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " pixels, channel " << c.channel << ", " << c.delta);
        ImageComparison comparison =
            CompareImages(Changed(reference, c.count, c.channel, c.delta), reference);
        EXPECT_TRUE(comparison.sameSize);
        EXPECT_EQ(comparison.differingPixels, c.differing);
        EXPECT_EQ(comparison.largestDifference, c.largest);
    }
}

TEST(CompareImages, MatchesUpToTheShareOfDifferingPixels) {
    const RgbImage reference = Flat(100);
    // A change of 50 is far beyond the tolerance, so each changed pixel counts. Five of them sit
    // exactly on the bound and pass, and the sixth breaks it.
    const int allowed = (int)(kDifferingShare * 100 * 100); // 5 of 10000
    EXPECT_TRUE(
        ImagesMatch(CompareImages(Changed(reference, allowed, 0, 50), reference), reference));
    EXPECT_FALSE(
        ImagesMatch(CompareImages(Changed(reference, allowed + 1, 0, 50), reference), reference));
}

TEST(CompareImages, PicturesOfAnotherSizeNeverMatch) {
    RgbImage reference = Flat(100);
    RgbImage narrower = reference;
    narrower.width = 50;
    // The pixels are cut to fit the new width, so the picture is consistent in itself and differs
    // in size alone.
    narrower.pixels.resize(50 * 100 * 3);
    ImageComparison comparison = CompareImages(narrower, reference);
    EXPECT_FALSE(comparison.sameSize);
    // No pixels were compared, so the differing count is still 0 and would pass the bound; the
    // size check has to refuse it.
    EXPECT_FALSE(ImagesMatch(comparison, reference));
}

TEST(DifferenceImage, MarksDifferingPixelsRedOverTheDimmedReference) {
    const RgbImage reference = Flat(90);
    RgbImage difference =
        DifferenceImage(Changed(reference, 2, 1, kChannelTolerance + 1), reference);
    // Stops the test before the indexing below if the result has the wrong length.
    ASSERT_EQ(difference.pixels.size(), reference.pixels.size());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(difference.pixels[i * 3 + 0], 255);
        EXPECT_EQ(difference.pixels[i * 3 + 1], 0);
        EXPECT_EQ(difference.pixels[i * 3 + 2], 0);
    }
    for (int c = 0; c < 3; ++c) {
        // Pixel 2 is the first unchanged one, and its channels give (90 + 90 + 90) / 9 = 30.
        EXPECT_EQ(difference.pixels[2 * 3 + c], 30); // a third of the grey
    }
}

} // namespace

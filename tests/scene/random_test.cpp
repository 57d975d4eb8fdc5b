// random_test.cpp -- the repeatable colour sequence: draws, seeds,
// wrap-around, shininess and the colour scale, all compared exactly.

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "scene/scene.h"

namespace {

// The state the program starts with, taken before any test runs.
const std::uint32_t initialState = randomState;

class RandomSequence : public ::testing::Test {
  protected:
    void SetUp() override { randomState = initialState; }
};

float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 1/32767 in single precision.
const float kScale = FromBits(0x38000100);

// A seed whose next draw is the given one: the step run backwards from the
// state draw << 16.
std::uint32_t SeedFor(int draw) {
    std::uint32_t inverse = 214013u; // Newton's iteration for 214013^-1 mod 2^32
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    return (((std::uint32_t)draw << 16) - 2531011u) * inverse;
}

std::vector<int> Draws(int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(NextRandom());
    }
    return draws;
}

TEST_F(RandomSequence, UnseededStartsFromStateOne) {
    EXPECT_EQ(Draws(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST_F(RandomSequence, FirstDrawsAfterEachGroupSeed) {
    struct Case {
        std::uint32_t seed;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {200, {691, 27480, 22360, 30971}},
        {300, {1018, 20977, 6537, 12471}},
        {400, {1344, 14474, 23482, 26738}},
        {700, {2324, 27732, 8782, 4004, 20097}},
    };
    for (const Case& c : cases) {
        SeedRandom(c.seed);
        EXPECT_EQ(Draws((int)c.draws.size()), c.draws) << "seed " << c.seed;
        SeedRandom(c.seed);
        EXPECT_EQ(Draws((int)c.draws.size()), c.draws) << "seed " << c.seed << ", again";
    }
}

// Step modulo 2^32: 0 -> 2531011; 0xFFFFFFFF -> 2531011 - 214013.
TEST_F(RandomSequence, StateWrapsModulo2To32) {
    SeedRandom(0);
    EXPECT_EQ(NextRandom(), 38);
    EXPECT_EQ(randomState, 2531011u);
    SeedRandom(0xFFFFFFFFu);
    EXPECT_EQ(NextRandom(), 35);
    EXPECT_EQ(randomState, 2316998u);
    EXPECT_EQ(NextRandom(), (int)((2316998u * 214013u + 2531011u) >> 16 & 0x7FFF));
}

// Shininess then colour, which takes blue, green, red; values bit for bit.
TEST_F(RandomSequence, ShininessAndColourOfEachSeed) {
    struct Case {
        std::uint32_t seed;
        int skipped; // draws taken before the shininess
        int shininess;
        float red, green, blue;
    };
    const Case cases[] = {
        {200, 0, 51, 0.945188761f, 0.682393849f, 0.838648617f},
        {300, 0, 122, 0.38059634f, 0.199499503f, 0.640186787f},
        {400, 0, 64, 0.816003919f, 0.716635644f, 0.441724896f},
        {400, 4, 29, 0.251930296f, 0.249061555f, 0.29374066f},
        {700, 1, 84, 0.613330483f, 0.122196108f, 0.268013537f},
    };
    for (const Case& c : cases) {
        SeedRandom(c.seed);
        Draws(c.skipped);
        EXPECT_EQ(RandomShininess(), c.shininess) << "seed " << c.seed << " after " << c.skipped;
        Color color = RandomColor();
        EXPECT_EQ(color.red, c.red) << "seed " << c.seed << " after " << c.skipped;
        EXPECT_EQ(color.green, c.green) << "seed " << c.seed << " after " << c.skipped;
        EXPECT_EQ(color.blue, c.blue) << "seed " << c.seed << " after " << c.skipped;
    }
    SeedRandom(200);
    Draws(1);
    Color color = RandomColor();
    EXPECT_EQ(color.blue, 27480 * kScale);
    EXPECT_EQ(color.red, 30971 * kScale);
}

TEST_F(RandomSequence, ShininessIsTheDrawModulo128) {
    const int cases[][2] = {{127, 127}, {255, 127}, {32767, 127}, {128, 0}, {0, 0}, {200, 72}};
    for (const auto& c : cases) {
        SeedRandom(SeedFor(c[0]));
        EXPECT_EQ(RandomShininess(), c[1]) << "draw " << c[0];
    }
}

// Every draw as a colour component is the draw times the single-precision
// scale; dividing by 32767 would change the last bit of 768 of them.
TEST_F(RandomSequence, ColourIsTheDrawTimesTheScaleFactor) {
    int differFromDivision = 0;
    for (int draw = 0; draw <= 32767; ++draw) {
        SeedRandom(SeedFor(draw));
        float blue = RandomColor().blue;
        float product = (float)draw * kScale; // exact product, rounded once
        float quotient = (float)draw / 32767.0f;
        ASSERT_EQ(blue, product) << "draw " << draw;
        if (product != quotient) {
            ++differFromDivision;
        }
    }
    EXPECT_EQ(differFromDivision, 768);
    SeedRandom(SeedFor(32767));
    EXPECT_EQ(RandomColor().blue, 1.0f);
    SeedRandom(SeedFor(0));
    EXPECT_EQ(RandomColor().blue, 0.0f);
}

} // namespace

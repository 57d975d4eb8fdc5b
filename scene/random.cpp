// random.cpp -- the repeatable colour sequence: one linear congruential
// generator whose draws give every object its shininess and colour.

#include "scene/scene.h"

std::uint32_t randomState = 1;

// 1/32767 rounded to single precision (bit pattern 0x38000100).
static const float kColorScale = 1.0f / 32767.0f;

void SeedRandom(std::uint32_t seed) {
    randomState = seed;
}

// Advances the state (modulo 2^32) and returns bits 16..30 of the new state.
int NextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return (int)((randomState >> 16) & 0x7FFF);
}

int RandomShininess() {
    return NextRandom() % 128;
}

// Three draws: blue first, then green, then red.
Color RandomColor() {
    Color color;
    color.blue = (float)NextRandom() * kColorScale;
    color.green = (float)NextRandom() * kColorScale;
    color.red = (float)NextRandom() * kColorScale;
    return color;
}

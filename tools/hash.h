// hash.h -- the integer hash behind our generated pictures: the same bits on
// every run and machine, so the images and the icon are reproducible.
#pragma once

#include <cstdint>

// Mixes three integers into 32 well-spread bits.
inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// bitmap_headers.h -- the two headers at the start of a BMP file, as the
// system's GDI declares them: on Windows its own, elsewhere the same records
// here. Both are stored little-endian and packed.
#pragma once

#ifdef _WIN32

#include "platform/windows_headers.h"

#else

#include <cstdint>

#pragma pack(push, 2)
// The 14-byte file header.
struct BITMAPFILEHEADER {
    std::uint16_t bfType;
    std::uint32_t bfSize;
    std::uint16_t bfReserved1;
    std::uint16_t bfReserved2;
    std::uint32_t bfOffBits;
};
#pragma pack(pop)

// The 40-byte info header.
struct BITMAPINFOHEADER {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};

#endif

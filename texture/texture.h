// texture.h -- reading a 24-bit BMP file and making an OpenGL texture of it.
#pragma once

#include <cstdint>

#include <GL/gl.h>

#pragma pack(push, 1)
// The 14-byte file header, as stored (little-endian).
struct BITMAPFILEHEADER {
    std::uint16_t bfType;
    std::uint32_t bfSize;
    std::uint16_t bfReserved1;
    std::uint16_t bfReserved2;
    std::uint32_t bfOffBits;
};
// The first 40 bytes of the info header, as stored (little-endian).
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
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "file header is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "info header is 40 bytes");

// Reads the file's pixels into one heap block, converted to RGB; the caller
// frees it with std::free. Null when the file is missing or unusable.
unsigned char* ReadBitmapImage(const char* fileName, BITMAPINFOHEADER* info);
// Bytes the upload reads for this header: biHeight rows of biWidth * 3 bytes,
// each padded to 4 (the default unpack alignment); 0 for refused sides.
std::uint64_t UploadLength(const BITMAPINFOHEADER* info);
// Length of the block the reader gives for this header: biSizeImage, or the
// upload length when biSizeImage is smaller; 0 for refused sides.
std::uint64_t PixelBlockLength(const BITMAPINFOHEADER* info);
// Generates and binds a new texture in *texture, then fills it from the file.
// Silent: an unusable file leaves the texture without an image.
void CreateTextureFromFile(const char* fileName, GLuint* texture);

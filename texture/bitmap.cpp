// bitmap.cpp -- ReadBitmapImage: an uncompressed 24-bit bottom-up BMP file
// into one heap block of RGB bytes.
//
// The file is outside input. Every header field that decides how much is
// allocated, read or touched is checked against the file's real length
// before it is used, and every refusal is a silent null. Only the rows the
// upload reads are allocated and read, whatever biSizeImage says. Only
// regular files are read: the system's OpenInputFile refuses a FIFO, a
// device or a directory under an image's name before opening it.
// Lengths and offsets are 64-bit on every system, also where long is 32 bits
// (Windows): that asks the C library for its 64-bit off_t and seek.

#define _FILE_OFFSET_BITS 64

#include "texture/texture.h"

#include "platform/input_file.h"

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const std::uint16_t kBitmapMark = 0x4D42;      // "BM"
const std::uint32_t kPixelsBehindHeaders = 54; // 14 + 40: pixels cannot start earlier
const std::int32_t kLargestSide = 1 << 15;     // no graphics library takes a larger texture

// Closes the file and gives the reader's failure result.
unsigned char* Refuse(std::FILE* file) {
    std::fclose(file);
    return nullptr;
}

// Swaps blue and red of every whole pixel, row by row, leaving row padding
// alone. For rows without padding this is one run of groups from the first byte.
void ExchangeRedAndBlue(unsigned char* block, std::uint64_t width, std::uint64_t height,
                        std::uint64_t stride) {
    for (std::uint64_t row = 0; row < height; ++row) {
        unsigned char* pixel = block + row * stride;
        for (std::uint64_t x = 0; x < width; ++x, pixel += 3) {
            unsigned char blue = pixel[0];
            pixel[0] = pixel[2];
            pixel[2] = blue;
        }
    }
}

// True when both sides are positive and no larger than any texture can be.
bool SidesUsable(const BITMAPINFOHEADER* info) {
    return info->biWidth > 0 && info->biHeight > 0 && info->biWidth <= kLargestSide &&
           info->biHeight <= kLargestSide;
}

// Bytes in one row as stored and as uploaded: width * 3, padded to 4.
std::uint64_t RowStride(const BITMAPINFOHEADER* info) {
    return (static_cast<std::uint64_t>(info->biWidth) * 3 + 3) / 4 * 4;
}

// True when both sides fit the largest texture the context takes, once the
// upload has asked it; until then every side the reader takes fits.
bool FitsTheContext(const BITMAPINFOHEADER* info) {
    return largestTextureSide <= 0 ||
           (info->biWidth <= largestTextureSide && info->biHeight <= largestTextureSide);
}

} // namespace

int largestTextureSide = 0;

// With both sides capped these stay far below 2^64.
std::uint64_t UploadLength(const BITMAPINFOHEADER* info) {
    if (!SidesUsable(info)) {
        return 0;
    }
    return RowStride(info) * static_cast<std::uint64_t>(info->biHeight);
}

unsigned char* ReadBitmapImage(const char* fileName, BITMAPINFOHEADER* info) {
    InputFileState state;
    return ReadBitmapImage(fileName, info, &state);
}

unsigned char* ReadBitmapImage(const char* fileName, BITMAPINFOHEADER* info,
                               InputFileState* state) {
    std::uint64_t fileLength = 0;
    std::FILE* file = OpenInputFile(fileName, kPixelsBehindHeaders, &fileLength, state);
    if (!file) {
        return nullptr;
    }
    // Fields are taken as stored: this assumes a little-endian host.
    BITMAPFILEHEADER header;
    if (std::fread(&header, sizeof header, 1, file) != 1 || header.bfType != kBitmapMark) {
        return Refuse(file);
    }
    // Only the first 40 bytes of a longer info header; the seek skips the rest.
    if (std::fread(info, sizeof *info, 1, file) != 1) {
        return Refuse(file);
    }
    if (info->biBitCount != 24 || info->biCompression != 0) {
        return Refuse(file);
    }
    // Top-down bitmaps (negative height) are refused along with empty ones,
    // and an image the context cannot take before its pixels are read.
    if (!SidesUsable(info) || !FitsTheContext(info)) {
        return Refuse(file);
    }

    const std::uint64_t width = static_cast<std::uint64_t>(info->biWidth);
    const std::uint64_t height = static_cast<std::uint64_t>(info->biHeight);
    const std::uint64_t stride = RowStride(info);
    const std::uint64_t length = UploadLength(info);

    // The rows, and any longer pixel length the header claims, must lie in
    // the file; only the rows are taken.
    const std::uint64_t offset = header.bfOffBits;
    const std::uint64_t claimed = info->biSizeImage > length ? info->biSizeImage : length;
    if (offset < kPixelsBehindHeaders || offset > fileLength || claimed > fileLength - offset ||
        length > SIZE_MAX) {
        return Refuse(file);
    }
    static_assert(sizeof(off_t) >= 8, "offsets are taken in 64 bits");
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return Refuse(file);
    }

    unsigned char* block = static_cast<unsigned char*>(std::malloc(length));
    if (!block) {
        return Refuse(file);
    }
    if (std::fread(block, 1, length, file) != length) {
        std::free(block);
        return Refuse(file);
    }
    ExchangeRedAndBlue(block, width, height, stride);
    std::fclose(file);
    return block;
}

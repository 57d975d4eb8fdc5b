// png_file.h -- RGB pictures as PNG files (libpng), written the same way
// every time so that equal pixels give equal bytes.
#pragma once

#include <string>
#include <vector>

// Tightly packed 8-bit RGB, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// The image of RGB rows stored bottom row first, as OpenGL reads them back.
RgbImage FromBottomRowFirst(const std::vector<unsigned char>& rows, int width, int height);

// The text every file that veltmoor-capture writes carries as its
// "Software" entry; only files carrying it are ever replaced.
extern const char kCaptureMark[];

// Writes the image into a new file (an existing one is left alone and
// fails); false with a message in *error when the file cannot be
// written. The file carries kCaptureMark and no time stamp.
bool WritePng(const std::string& path, const RgbImage& image, std::string* error);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped); false with a message.
bool ReadPng(const std::string& path, RgbImage* image, std::string* error);
// Whether the file is an 8-bit RGB PNG whose text entries include kCaptureMark.
bool IsCapturePng(const std::string& path);

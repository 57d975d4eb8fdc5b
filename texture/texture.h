// texture.h -- reading a 24-bit BMP file and making an OpenGL texture of it.
#pragma once

#include <cstdint>

// The file headers come first: on Windows the GL header needs <windows.h>.
#include "platform/bitmap_headers.h"

#include <GL/gl.h>

static_assert(sizeof(BITMAPFILEHEADER) == 14, "file header is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "info header is 40 bytes");

// The largest texture side the current context takes (GL_MAX_TEXTURE_SIZE),
// set by the upload before each read; the reader refuses a wider or higher
// image from its header. 0 until the upload has asked.
extern int largestTextureSide;

// Reads the file's pixels into one heap block, converted to RGB; the caller
// frees it with std::free. Null when the file is missing or unusable.
unsigned char* ReadBitmapImage(const char* fileName, BITMAPINFOHEADER* info);
// Bytes the upload reads for this header: biHeight rows of biWidth * 3 bytes,
// each padded to 4 (the default unpack alignment); 0 for refused sides.
std::uint64_t UploadLength(const BITMAPINFOHEADER* info);
// Length of the block the reader gives for this header: biSizeImage, or the
// upload length when biSizeImage is smaller; 0 for refused sides.
std::uint64_t PixelBlockLength(const BITMAPINFOHEADER* info);
// Where an image is looked for when the working folder does not have it, in
// order, up to a null: the program's own folder, then its installed data
// folder. Filled by the program's entry before start-up; empty by default.
const int kMaxImageFolders = 4;
extern const char* imageFolders[kMaxImageFolders + 1];

// Generates and binds a new texture in *texture, then fills it from the file,
// looked for in the working folder and then in imageFolders (a name with a
// folder in it is taken as it is). A file found nowhere, or refused, leaves
// the texture without an image and gets one line on standard error.
void CreateTextureFromFile(const char* fileName, GLuint* texture);

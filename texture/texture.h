// texture.h -- reading a 24-bit BMP file and making an OpenGL texture of it.
#pragma once

#include <cstdint>

// The file headers come first: on Windows the GL header needs <windows.h>.
#include "platform/bitmap_headers.h"

#include <GL/gl.h>

#include "platform/input_file.h"

static_assert(sizeof(BITMAPFILEHEADER) == 14, "file header is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "info header is 40 bytes");

// The largest texture side the current context takes (GL_MAX_TEXTURE_SIZE),
// set by the upload before each read; the reader refuses a wider or higher
// image from its header. 0 until the upload has asked.
extern int largestTextureSide;

// Reads the file's pixels into one heap block of UploadLength bytes,
// converted to RGB; the caller frees it with std::free. Null when the file
// is missing or unusable.
unsigned char* ReadBitmapImage(const char* fileName, BITMAPINFOHEADER* info);
// The same, saying in *state what lies under the name; a null result with
// kInputFileRegular is a file that is not an image the reader takes.
unsigned char* ReadBitmapImage(const char* fileName, BITMAPINFOHEADER* info, InputFileState* state);
// Bytes the upload reads for this header, and the length of the reader's
// block: biHeight rows of biWidth * 3 bytes, each padded to 4 (the default
// unpack alignment); 0 for refused sides.
std::uint64_t UploadLength(const BITMAPINFOHEADER* info);
// Where an image is looked for when the working folder does not have it, in
// order, up to a null: the program's own folder, then its installed data
// folder. Filled by the program's entry before start-up; empty by default.
const int kMaxImageFolders = 4;
extern const char* imageFolders[kMaxImageFolders + 1];

// Generates and binds a new texture in *texture, then fills it from the file,
// looked for in the working folder and then in imageFolders (a name with a
// folder in it is taken as it is). What is not a readable regular file is
// passed over; the first readable one decides. An image found nowhere usable
// leaves the texture without an image and gets one line on standard error
// that says, for each place looked in, why not.
void CreateTextureFromFile(const char* fileName, GLuint* texture);

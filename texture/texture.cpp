// texture.cpp -- CreateTextureFromFile: a new 2D texture object filled from a
// BMP file with repeat wrapping and linear filtering.

#include "texture/texture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* imageFolders[kMaxImageFolders + 1];

// Longest path tried; a longer one is not read.
static const int kMaxPath = 4096;

// Whether the name has a folder in it, so that it is only tried as it is.
static bool HasFolder(const char* fileName) {
    return std::strchr(fileName, '/') || std::strchr(fileName, '\\');
}

// Reads the image from the first place that has a readable regular file
// under its name: the name itself (against the working folder), then the
// name in each of imageFolders in order. What each place looked in held goes
// into looked (at most kMaxImageFolders + 1), how many into *count.
static unsigned char* ReadFromFirstFile(const char* fileName, BITMAPINFOHEADER* info,
                                        InputFileState* looked, int* count) {
    unsigned char* pixels = ReadBitmapImage(fileName, info, &looked[0]);
    *count = 1;
    if (pixels || looked[0] == kInputFileRegular || HasFolder(fileName)) {
        return pixels;
    }
    for (int i = 0; imageFolders[i]; ++i) {
        char path[kMaxPath];
        int length = std::snprintf(path, sizeof path, "%s/%s", imageFolders[i], fileName);
        InputFileState* state = &looked[(*count)++];
        *state = kInputFileUnreadable; // a path too long to name cannot be read
        pixels = length > 0 && length < kMaxPath ? ReadBitmapImage(path, info, state) : nullptr;
        if (pixels || *state == kInputFileRegular) {
            return pixels;
        }
    }
    return nullptr;
}

// What a place held, in words; a regular file there was refused by the reader.
static const char* Reason(InputFileState state) {
    switch (state) {
    case kInputFileMissing:
        return "not there";
    case kInputFileDirectory:
        return "a directory";
    case kInputFileNotAFile:
        return "not a regular file";
    case kInputFileUnreadable:
        return "not readable";
    case kInputFileRegular:
        break;
    }
    return "not an uncompressed 24-bit BMP";
}

// The one line for an image found nowhere usable: its name and, for each
// place looked in, why not.
static void ReportUnusable(const char* fileName, const InputFileState* looked, int count) {
    char line[kMaxPath * (kMaxImageFolders + 1) + 512];
    int used = std::snprintf(line, sizeof line, "veltmoor: no usable %s (", fileName);
    for (int i = 0; i < count && used > 0 && used < (int)sizeof line; ++i) {
        const char* place = i == 0 ? "working folder" : imageFolders[i - 1];
        used += HasFolder(fileName)
                    ? std::snprintf(line + used, sizeof line - used, "%s", Reason(looked[i]))
                    : std::snprintf(line + used, sizeof line - used, "%s%s: %s", i ? "; " : "",
                                    place, Reason(looked[i]));
    }
    std::fprintf(stderr, "%s); drawn without it\n", line);
}

// Called by scene setup with the rendering context current. The name is made
// and bound before the file is read, so it exists whatever the file holds.
void CreateTextureFromFile(const char* fileName, GLuint* texture) {
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);

    // The reader knows no context: the context's own limit is handed to it.
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    largestTextureSide = largestSide;
    BITMAPINFOHEADER info = {};
    InputFileState looked[kMaxImageFolders + 1];
    int count = 0;
    unsigned char* pixels = ReadFromFirstFile(fileName, &info, looked, &count);
    if (!pixels) {
        ReportUnusable(fileName, looked, count);
    }

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    if (!pixels) {
        return; // an unusable file leaves the texture without an image
    }
    // The unpack alignment stays 4, which matches the padded rows.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, info.biWidth, info.biHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 pixels);
    std::free(pixels);
}

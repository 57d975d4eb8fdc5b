// texture.cpp -- CreateTextureFromFile: a new 2D texture object filled from a
// BMP file with repeat wrapping and linear filtering.

#include "texture/texture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* imageFolders[kMaxImageFolders + 1];

// Longest path tried; a longer one is not tried.
static const int kMaxPath = 4096;

// Whether anything is there under the name (a FIFO or a directory counts,
// and the reader refuses it); looked at without opening it.
static bool Exists(const char* path) {
    struct stat status;
    return stat(path, &status) == 0;
}

// The first place that has the file, written into path: the name itself
// (against the working folder), else the name in each of imageFolders. A name
// with a folder in it is only tried as it is. False when none has it.
static bool FindImage(const char* fileName, char* path, int size) {
    std::snprintf(path, (size_t)size, "%s", fileName);
    bool here = Exists(fileName);
    if (here || std::strchr(fileName, '/') || std::strchr(fileName, '\\')) {
        return here;
    }
    for (int i = 0; imageFolders[i]; ++i) {
        int length = std::snprintf(path, (size_t)size, "%s/%s", imageFolders[i], fileName);
        if (length > 0 && length < size && Exists(path)) {
            return true;
        }
    }
    return false;
}

// The line for an image found nowhere: its name and every place looked in.
static void ReportMissing(const char* fileName) {
    std::fprintf(stderr, "veltmoor: %s not found (looked in the working folder", fileName);
    bool bare = !std::strchr(fileName, '/') && !std::strchr(fileName, '\\');
    for (int i = 0; bare && imageFolders[i]; ++i) {
        std::fprintf(stderr, ", %s", imageFolders[i]);
    }
    std::fprintf(stderr, "); drawn without it\n");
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
    char path[kMaxPath];
    bool found = FindImage(fileName, path, (int)sizeof path);
    unsigned char* pixels = found ? ReadBitmapImage(path, &info) : nullptr;
    if (!found) {
        ReportMissing(fileName);
    } else if (!pixels) {
        std::fprintf(stderr,
                     "veltmoor: %s is not an image Veltmoor can use (an uncompressed "
                     "24-bit BMP); drawn without it\n",
                     path);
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

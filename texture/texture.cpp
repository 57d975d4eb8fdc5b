// texture.cpp -- CreateTextureFromFile: a new 2D texture object filled from a
// BMP file with repeat wrapping and linear filtering.

#include "texture/texture.h"

#include <cstdlib>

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
    unsigned char* pixels = ReadBitmapImage(fileName, &info);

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

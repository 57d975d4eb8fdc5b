// texture.cpp -- placeholder, replaced by the upload.
#include "texture/texture.h"
void CreateTextureFromFile(const char*, GLuint* texture) {
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
}

// web/image_folders.cpp -- the image folders in the browser: none beyond
// the working folder, where the page puts the three images it fetched from
// the site before the program starts (web_page.js).

#include "platform/image_folders.h"

#include "texture/texture.h"

void FindImageFolders(const char*) {
    imageFolders[0] = nullptr;
}

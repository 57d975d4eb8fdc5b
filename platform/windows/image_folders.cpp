// windows/image_folders.cpp -- the image folders on Windows: the program's
// own folder (GetModuleFileNameA). The release is a folder of its own, so
// there is no separate data folder.

#include "platform/image_folders.h"

#include <cstring>

#include "platform/platform.h"
#include "texture/texture.h"

static char programFolder[MAX_PATH];

void FindImageFolders(const char*) {
    char program[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    char* slash = std::strrchr(program, '\\');
    if (!slash) {
        return;
    }
    *slash = '\0';
    std::strcpy(programFolder, program);
    imageFolders[0] = programFolder;
    imageFolders[1] = nullptr;
}

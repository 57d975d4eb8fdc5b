// windows/host_folders.cpp -- the program's folders on Windows: the program's
// own folder (GetModuleFileNameA). The release is a folder of its own, so
// there is no separate data folder.

#include "platform/host.h"

#include <cstring>

#include "platform/platform.h"

static char programFolder[MAX_PATH];

int FindImageFolders(const char*, const char** folders, int capacity) {
    char program[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return 0;
    }
    char* slash = std::strrchr(program, '\\');
    if (!slash || capacity < 1) {
        return 0;
    }
    *slash = '\0';
    std::strcpy(programFolder, program);
    folders[0] = programFolder;
    return 1;
}

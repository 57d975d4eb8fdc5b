// image_folders.cpp -- the image folders on Linux: the program's own folder
// (from /proc/self/exe, else argv[0]) and the installed data folder, which
// lies at VELTMOOR_DATA_FROM_PROGRAM from it in the installed layout (set by
// the build; a moved tree keeps it).

#include "platform/image_folders.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "texture/texture.h"

static char programFolder[PATH_MAX];
static char dataFolder[PATH_MAX];

void FindImageFolders(const char* argv0) {
    char program[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        program[length] = '\0';
    } else if (!argv0 || !std::strchr(argv0, '/') || !realpath(argv0, program)) {
        return;
    }
    char* slash = std::strrchr(program, '/');
    if (!slash) {
        return;
    }
    *slash = '\0';
    std::snprintf(programFolder, sizeof programFolder, "%s", program[0] ? program : "/");
    int count = 0;
    imageFolders[count++] = programFolder;
    char data[PATH_MAX + 64];
    std::snprintf(data, sizeof data, "%s/%s", programFolder, VELTMOOR_DATA_FROM_PROGRAM);
    if (realpath(data, dataFolder) && std::strcmp(dataFolder, programFolder) != 0) {
        imageFolders[count++] = dataFolder;
    }
    imageFolders[count] = nullptr;
}

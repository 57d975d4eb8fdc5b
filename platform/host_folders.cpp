// host_folders.cpp -- the program's folders on Linux: the program's own folder
// (from /proc/self/exe, else argv[0]) and the installed data folder, which
// lies at VELTMOOR_DATA_FROM_PROGRAM from it in the installed layout (set by
// the build; a moved tree keeps it).

#include "platform/host.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static char programFolder[PATH_MAX];
static char dataFolder[PATH_MAX];

int FindImageFolders(const char* argv0, const char** folders, int capacity) {
    char program[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        program[length] = '\0';
    } else if (!argv0 || !std::strchr(argv0, '/') || !realpath(argv0, program)) {
        return 0;
    }
    char* slash = std::strrchr(program, '/');
    if (!slash || capacity < 1) {
        return 0;
    }
    *slash = '\0';
    std::snprintf(programFolder, sizeof programFolder, "%s", program[0] ? program : "/");
    int count = 0;
    folders[count++] = programFolder;
    char data[PATH_MAX + 64];
    std::snprintf(data, sizeof data, "%s/%s", programFolder, VELTMOOR_DATA_FROM_PROGRAM);
    if (count < capacity && realpath(data, dataFolder) &&
        std::strcmp(dataFolder, programFolder) != 0) {
        folders[count++] = dataFolder;
    }
    return count;
}

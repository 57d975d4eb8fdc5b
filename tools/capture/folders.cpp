// folders.cpp -- folder and file checks on POSIX calls.

#include "tools/capture/folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "texture/texture.h"
#include "tools/capture/png_file.h"

namespace {

// Checks the file system ahead of a capture and gives a yes, or a no with a message.
// CheckImageFolder and PrepareOutputFolder build on IsFolder, which follows symbolic links because
// it uses stat, while MayWriteFile looks at the path itself through lstat. The checks share no
// state, but PrepareOutputFolder may create the folder as well as test it.
bool IsFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool CheckImageFolder(const std::string& folder, std::string* error) {
    if (!IsFolder(folder)) {
        *error = "image folder " + folder + " does not exist or is not a folder";
        return false;
    }
    for (const char* name : {"rocket.bmp", "fire.bmp", "stars.bmp"}) {
        const std::string path = folder + "/" + name;
        BITMAPINFOHEADER info;
        unsigned char* pixels = ReadBitmapImage(path.c_str(), &info);
        if (!pixels) {
            *error = "image folder " + folder + ": " + name + " is missing or not a usable BMP";
            return false;
        }
        // The image was decoded only to prove that it loads, so its pixels are dropped at once.
        std::free(pixels);
    }
    return true;
}

bool PrepareOutputFolder(const std::string& folder, std::string* error) {
    struct stat status;
    if (stat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        *error = "output folder " + folder + " is not a folder";
        return false;
    }
    if (!IsFolder(folder) && mkdir(folder.c_str(), 0777) != 0) {
        *error = "cannot make output folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        *error = "cannot write into output folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool MayWriteFile(const std::string& path, std::string* error) {
    struct stat status;
    // lstat does not follow links, so a symbolic link at the path fails the regular-file test
    // below, even when it points to a picture with the mark or to nothing.
    if (lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        *error = "cannot look at " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode) || !IsCapturePng(path)) {
        *error = "will not replace " + path + ": it is not a picture veltmoor-capture wrote";
        return false;
    }
    return true;
}

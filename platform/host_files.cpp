// host_files.cpp -- OpenInputFile on POSIX systems: stat() follows links
// and says what the name holds before anything is opened, so a device or a
// FIFO is never opened; the descriptor then opened is looked at again, since
// the name may have changed in between, and only that look decides.

#define _FILE_OFFSET_BITS 64

#include "platform/input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Why a stat() or open() of a name failed.
static InputFileState StateOfError(int error) {
    return error == ENOENT || error == ENOTDIR ? kInputFileMissing : kInputFileUnreadable;
}

// The state of a name or descriptor that stat() or fstat() described.
static InputFileState StateOfType(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return kInputFileRegular;
    }
    return S_ISDIR(status.st_mode) ? kInputFileDirectory : kInputFileNotAFile;
}

std::FILE* OpenInputFile(const char* name, std::uint64_t shortest, std::uint64_t* length,
                         InputFileState* state) {
    struct stat status;
    static_assert(sizeof status.st_size >= 8, "file lengths are taken in 64 bits");
    if (stat(name, &status) != 0) {
        *state = StateOfError(errno);
        return nullptr;
    }
    *state = StateOfType(status);
    if (*state != kInputFileRegular || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) < shortest) {
        return nullptr;
    }
    // Without waiting: what is a FIFO by now has no writer to wait for.
    const int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        *state = StateOfError(errno);
        return nullptr;
    }
    std::FILE* file = nullptr;
    if (fstat(descriptor, &status) != 0) {
        *state = kInputFileUnreadable;
    } else {
        *state = StateOfType(status);
    }
    if (*state == kInputFileRegular && status.st_size >= 0) {
        *length = static_cast<std::uint64_t>(status.st_size);
        file = fdopen(descriptor, "rb");
        if (!file) {
            *state = kInputFileUnreadable;
        }
    }
    if (!file) {
        close(descriptor);
    }
    return file;
}

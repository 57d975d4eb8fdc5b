// web/host_files.cpp -- OpenInputFile in the browser: the working folder
// holds only the files the page fetched before the program started
// (web_page.js keeps them in the Map Module.veltmoorFiles), each a
// regular file; any other name is not there. A file opened is read
// straight from the page's bytes through a stream of its own, so the
// program needs no file system in the page, and nothing is copied beyond
// what is read.

#include "platform/input_file.h"

#include <emscripten.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

// The length of the page's file of that name, or -1 when it has none.
EM_JS(double, WebFileLength, (const char* name), {
    var bytes = Module['veltmoorFiles'].get(UTF8ToString(name));
    return bytes ? bytes.length : -1;
});

// Copies count bytes from offset of the page's file into into.
EM_JS(void, WebReadFile, (const char* name, double offset, char* into, int count), {
    var bytes = Module['veltmoorFiles'].get(UTF8ToString(name));
    HEAPU8.set(bytes.subarray(offset, offset + count), into);
});

namespace {

// One open file: its name, length and where the next read starts.
struct PageFile {
    char* name;
    double length;
    double position;
};

// The stream's read: up to count bytes from the position, none past the end.
ssize_t ReadPageFile(void* cookie, char* into, size_t count) {
    PageFile* file = static_cast<PageFile*>(cookie);
    const double left = file->length - file->position;
    size_t taken = count;
    if (left <= 0) {
        taken = 0;
    } else if (left < static_cast<double>(count)) {
        taken = static_cast<size_t>(left);
    }
    if (taken > INT_MAX) {
        taken = INT_MAX; // a short read: the C library asks again
    }
    if (taken > 0) {
        WebReadFile(file->name, file->position, into, static_cast<int>(taken));
        file->position += static_cast<double>(taken);
    }
    return static_cast<ssize_t>(taken);
}

// The stream's seek; a position past the end reads nothing, one before the
// start is refused.
int SeekPageFile(void* cookie, off_t* offset, int whence) {
    PageFile* file = static_cast<PageFile*>(cookie);
    double from = whence == SEEK_SET   ? 0
                  : whence == SEEK_CUR ? file->position
                  : whence == SEEK_END ? file->length
                                       : -1;
    double to = from + static_cast<double>(*offset);
    if (from < 0 || to < 0) {
        return -1;
    }
    file->position = to;
    *offset = static_cast<off_t>(to);
    return 0;
}

// The stream's close: the record goes, the page's bytes stay.
int ClosePageFile(void* cookie) {
    PageFile* file = static_cast<PageFile*>(cookie);
    std::free(file->name);
    std::free(file);
    return 0;
}

} // namespace

std::FILE* OpenInputFile(const char* name, std::uint64_t shortest, std::uint64_t* length,
                         InputFileState* state) {
    const double bytes = WebFileLength(name);
    if (bytes < 0) {
        *state = kInputFileMissing;
        return nullptr;
    }
    *state = kInputFileRegular;
    if (bytes < static_cast<double>(shortest)) {
        return nullptr;
    }
    PageFile* file = static_cast<PageFile*>(std::malloc(sizeof(PageFile)));
    char* copy = file ? strdup(name) : nullptr;
    std::FILE* stream = nullptr;
    if (copy) {
        *file = PageFile{copy, bytes, 0};
        stream = fopencookie(file, "rb", {ReadPageFile, nullptr, SeekPageFile, ClosePageFile});
    }
    if (!stream) {
        std::free(copy);
        std::free(file);
        *state = kInputFileUnreadable;
        return nullptr;
    }
    *length = static_cast<std::uint64_t>(bytes);
    return stream;
}

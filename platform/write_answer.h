// write_answer.h -- writing the command line's answer to a stream, for each
// system's host_answer.cpp: a failed write (a full disk, a pipe nobody
// reads) is said on standard error, where that can still reach someone.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

// Writes text to stream; false, after the line on standard error, when it
// could not be written whole.
inline bool WriteAnswer(std::FILE* stream, const char* text) {
    errno = 0;
    if (std::fputs(text, stream) >= 0 && std::fflush(stream) == 0 && !std::ferror(stream)) {
        return true;
    }
    int error = errno;
    std::fprintf(stderr, "veltmoor: the answer could not be written: %s\n",
                 error ? std::strerror(error) : "write error");
    std::fflush(stderr);
    return false;
}

// host_answer.cpp -- the command line's answer on a system where every
// program has a standard output and error (Linux, on any port; the browser,
// where both reach the page's console): written there.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host.h"

bool ShowCommandLineAnswer(const char* text, bool toError) {
    std::FILE* stream = toError ? stderr : stdout;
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

// Standard output is already there.
void OpenRunOutput() {}

// host_answer.cpp -- the command line's answer on a system where every
// program has a standard output and error (Linux, on any port; the browser,
// where both reach the page's console): written there. Help is spelt
// --help or -h only.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host.h"

const char* const kSystemHelpNames[] = {nullptr};
const char kImageFoldersText[] = "its own folder or the installed data folder";

// There is always a stream for the text, so the box text is not used.
bool ShowCommandLineAnswer(const char* text, const char*, bool toError) {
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

// host_answer.cpp -- the command line's answer on a system where every
// program has a standard output and error (Linux, on any port; the browser,
// where both reach the page's console): written there.

#include <cstdio>

#include "platform/host.h"

void ShowCommandLineAnswer(const char* text, bool toError) {
    std::FILE* stream = toError ? stderr : stdout;
    std::fputs(text, stream);
    std::fflush(stream);
}

// Standard output is already there.
void OpenRunOutput() {}

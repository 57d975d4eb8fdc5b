// standard_output.cpp -- the command line's answer on a system where every
// program has a standard output and error (Linux, on any port; the browser,
// where both reach the page's console): written there.

#include <cstdio>

#include "platform/command_line.h"

void ShowCommandLineAnswer(CommandLineAnswer answer, const char* text) {
    std::FILE* stream = answer == kAnswerMisused ? stderr : stdout;
    std::fputs(text, stream);
    std::fflush(stream);
}

// Standard output is already there.
void OpenRunOutput() {}

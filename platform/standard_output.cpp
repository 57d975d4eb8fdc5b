// standard_output.cpp -- the command line's answer on a system where every
// program has a standard output (Linux, on any port): written there.

#include <cstdio>

#include "platform/command_line.h"

void ShowCommandLineAnswer(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

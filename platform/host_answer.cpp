// host_answer.cpp -- the command line's answer on a system where every
// program has a standard output and error (Linux, on any port; the browser,
// where both reach the page's console): written there. Help is spelt
// --help or -h only.

#include <cstdio>

#include "platform/host.h"
#include "platform/write_answer.h"

const char* const kSystemHelpNames[] = {nullptr};
const char kImageFoldersText[] = "its own folder or the installed data folder";

// There is always a stream for the text, so the box text is not used.
bool ShowCommandLineAnswer(const char* text, const char*, bool toError) {
    return WriteAnswer(toError ? stderr : stdout, text);
}

// Standard output is already there.
void OpenRunOutput() {}

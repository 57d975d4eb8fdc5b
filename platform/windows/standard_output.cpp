// windows/standard_output.cpp -- the command line's answer from the Windows
// (GUI) program, which has no console of its own: to the standard output it
// was handed (a pipe or a file), else to the console of the program that
// started it (a command prompt), else in a message box.

#include <cstdio>

#include "platform/command_line.h"
#include "platform/platform.h"

// Whether the process was started with a standard output to write to.
static bool HasStandardOutput() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN;
}

void ShowCommandLineAnswer(const char* text) {
    if (HasStandardOutput()) {
        std::fputs(text, stdout);
        std::fflush(stdout);
        return;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS) && std::freopen("CONOUT$", "w", stdout)) {
        std::fputs(text, stdout);
        std::fflush(stdout);
        return;
    }
    MessageBoxA(nullptr, text, "Veltmoor", MB_OK | MB_ICONINFORMATION);
}

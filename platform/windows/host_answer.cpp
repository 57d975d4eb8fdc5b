// windows/host_answer.cpp -- the command line's answer from the Windows
// (GUI) program, which has no console of its own: to the standard output (or
// error, for a misuse) it was handed (a pipe or a file), else to the console
// of the program that started it (a command prompt), else in a message box,
// with the shorter text made for one. Also what the window system is, for
// --info and --position: Windows itself, which puts a window where the
// program asks.

#include <cstdio>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/write_answer.h"

// "/?" is how Windows programs are asked for help.
const char* const kSystemHelpNames[] = {"/?", nullptr};
// Windows has no installed data folder.
const char kImageFoldersText[] = "its own folder";

// Whether the process was started with this standard handle to write to.
static bool HasStandardHandle(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Points the stream at the console of the program that started this one;
// false when there is none.
static bool ToParentConsole(std::FILE* stream) {
    static bool attached;
    if (!attached) {
        attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    }
    return attached && std::freopen("CONOUT$", "w", stream);
}

// A failed write is said on standard error where that reaches someone.
bool ShowCommandLineAnswer(const char* text, const char* boxText, bool toError) {
    bool misused = toError;
    std::FILE* stream = misused ? stderr : stdout;
    if (HasStandardHandle(misused ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE) ||
        ToParentConsole(stream)) {
        return WriteAnswer(stream, text);
    }
    MessageBoxA(nullptr, boxText ? boxText : text, "Veltmoor",
                MB_OK | (misused ? MB_ICONWARNING : MB_ICONINFORMATION));
    return true;
}

// Standard output and error that reach nobody go to the starting console.
void OpenRunOutput() {
    if (!HasStandardHandle(STD_OUTPUT_HANDLE)) {
        ToParentConsole(stdout);
    }
    if (!HasStandardHandle(STD_ERROR_HANDLE)) {
        ToParentConsole(stderr);
    }
}

const char* DisplaySystem() {
    return "Windows";
}

bool DisplayPlacesWindows() {
    return false;
}

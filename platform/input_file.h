// input_file.h -- what each system supplies for opening one of the
// program's input files by name: what lies under the name is looked at
// before anything is opened, and only a regular file that can be read is
// opened, without ever waiting on it. POSIX systems supply it in
// platform/host_files.cpp, Windows in platform/windows/host_files.cpp, the
// browser (the page's files) in platform/web/host_files.cpp, chosen at link
// time like the port.
#pragma once

#include <cstdint>
#include <cstdio>

// What lies under a name, as far as reading it goes.
enum InputFileState {
    kInputFileRegular,    // a regular file (links followed); opened unless too short
    kInputFileMissing,    // nothing there, also a link that leads nowhere
    kInputFileDirectory,  // a directory
    kInputFileNotAFile,   // a device, a FIFO, a socket or the like
    kInputFileUnreadable, // there but not readable: no permission, a link loop
};

// Opens the file named (UTF-8, relative to the working folder) for binary
// reading when it is a readable regular file of at least shortest bytes,
// giving its length in *length; gives null for anything else. *state says
// which, in both cases: a regular file found shorter before it is opened
// (an empty one, or one of /proc's, which all say 0) is kInputFileRegular.
std::FILE* OpenInputFile(const char* name, std::uint64_t shortest, std::uint64_t* length,
                         InputFileState* state);

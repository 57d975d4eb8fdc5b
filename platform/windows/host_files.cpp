// windows/host_files.cpp -- OpenInputFile on Windows: the UTF-8 name becomes
// a wide one, so a file in a folder of any name opens whatever the ANSI code
// page; GetFileAttributesW says what the name holds before it is opened, and
// the handle then opened (CreateFileW follows links) is looked at again,
// since only a disk file is read. The handle becomes a C stream at the end.

#include "platform/input_file.h"

#include <fcntl.h>
#include <io.h>

#include "platform/windows_headers.h"

// Longest name taken, in UTF-16 units: the longest path the system takes.
static const int kMaxWideName = 32768;
static wchar_t wideName[kMaxWideName];

// Why a call on the name failed, from GetLastError.
static InputFileState StateOfError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                   error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH
               ? kInputFileMissing
               : kInputFileUnreadable;
}

std::FILE* OpenInputFile(const char* name, std::uint64_t shortest, std::uint64_t* length,
                         InputFileState* state) {
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wideName, kMaxWideName) == 0) {
        *state = kInputFileMissing; // not a name any file can have
        return nullptr;
    }
    const DWORD attributes = GetFileAttributesW(wideName);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *state = StateOfError(GetLastError());
        return nullptr;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        *state = kInputFileDirectory;
        return nullptr;
    }
    // The length is known before the open only where the name is not a link.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        GetFileAttributesExW(wideName, GetFileExInfoStandard, &data) &&
        (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow) < shortest) {
        *state = kInputFileRegular;
        return nullptr;
    }
    HANDLE handle = CreateFileW(wideName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *state = StateOfError(GetLastError());
        return nullptr;
    }
    // A link's target is known only now: a directory, a console or a pipe
    // behind a name is refused here.
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        *state = kInputFileNotAFile;
    } else if (!GetFileInformationByHandle(handle, &information)) {
        *state = kInputFileUnreadable;
    } else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        *state = kInputFileDirectory;
    } else {
        *state = kInputFileRegular;
    }
    if (*state != kInputFileRegular) {
        CloseHandle(handle);
        return nullptr;
    }
    // The stream owns the handle from here: closing it closes the handle.
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        *state = kInputFileUnreadable;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (!file) {
        _close(descriptor);
        *state = kInputFileUnreadable;
        return nullptr;
    }
    *length =
        static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    return file;
}

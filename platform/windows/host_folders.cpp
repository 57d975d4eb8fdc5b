// windows/host_folders.cpp -- the program's folders on Windows: the program's
// own folder, from GetModuleFileNameW and handed on in UTF-8, so a folder of
// any name is found whatever the ANSI code page (OpenInputFile turns it back
// into a wide name). The release is a folder of its own, so there is no
// separate data folder.

#include "platform/host.h"

#include <cwchar>

#include "platform/windows_headers.h"

// The longest path the system takes, in UTF-16 units, and as UTF-8 bytes.
static const DWORD kMaxWidePath = 32768;
static wchar_t program[kMaxWidePath];
static char programFolder[3 * kMaxWidePath];

int FindImageFolders(const char*, const char** folders, int capacity) {
    DWORD length = GetModuleFileNameW(nullptr, program, kMaxWidePath);
    if (length == 0 || length >= kMaxWidePath) {
        return 0;
    }
    wchar_t* slash = std::wcsrchr(program, L'\\');
    if (!slash || capacity < 1) {
        return 0;
    }
    *slash = L'\0';
    if (WideCharToMultiByte(CP_UTF8, 0, program, -1, programFolder, sizeof programFolder, nullptr,
                            nullptr) == 0) {
        return 0;
    }
    folders[0] = programFolder;
    return 1;
}

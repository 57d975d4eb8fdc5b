// windows_headers.h -- the system's own headers, for a Windows build: the
// platform headers include this instead of declaring anything themselves.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

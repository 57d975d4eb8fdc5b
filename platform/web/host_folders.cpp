// web/host_folders.cpp -- the program's folders in the browser: none beyond
// the working folder, which holds the three images the page fetched from
// the site before the program started (web_page.js, host_files.cpp).

#include "platform/host.h"

int FindImageFolders(const char*, const char**, int) {
    return 0;
}

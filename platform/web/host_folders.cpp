// web/host_folders.cpp -- the program's folders in the browser: none beyond
// the working folder, where the page puts the three images it fetched from
// the site before the program starts (web_page.js).

#include "platform/host.h"

int FindImageFolders(const char*, const char**, int) {
    return 0;
}

// web_main.cpp -- the program's main() on the web port: hands over to
// WinMain, then tells the page that the program has ended and with which
// code. The page has no command line.

#include <emscripten.h>

#include "platform/platform.h"

EM_JS(void, WebProgramEnded, (int exitCode), { Module.veltmoorEnded(exitCode); });

int main() {
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
    WebProgramEnded(exitCode);
    return exitCode;
}

// entry.cpp -- the program's main() on every system: answers --help and
// --version without a window, otherwise hands over to WinMain and returns
// its result as the exit code. On Windows the C runtime calls this main()
// for the GUI program too; WinMain then comes from shell/main_loop.cpp.

#include "platform/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    CommandLineOptions options = ParseCommandLine(argc, argv);
    char text[2048];
    if (FormatCommandLineAnswer(options.answer, text, (int)sizeof text)) {
        ShowCommandLineAnswer(text);
        return 0;
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}

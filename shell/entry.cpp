// entry.cpp -- the program's main() on every system: answers --help and
// --version without a window and refuses a misused command line (exit code
// 2); otherwise puts the options in the shell's options record, tells
// texture/ where images lie besides the working folder (as the system's
// host files find them), and hands over to
// WinMain, returning its result as the exit code. On Windows the C
// runtime calls this main() for the GUI program too; WinMain then comes from
// shell/main_loop.cpp.

#include "platform/host.h"
#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/options.h"
#include "texture/texture.h"

int main(int argc, char** argv) {
    CommandLineOptions options = ParseCommandLine(argc, argv, programOptions);
    char text[4096];
    char boxText[1024];
    if (FormatCommandLineAnswer(options, text, (int)sizeof text)) {
        FormatCommandLineBox(options, boxText, (int)sizeof boxText);
        ShowCommandLineAnswer(text, boxText, options.answer == kAnswerMisused);
        return options.answer == kAnswerMisused ? kUsageExitCode : 0;
    }
    programOptions = options.run;
    if (programOptions.printInfo || programOptions.printFps || programOptions.frameLimit ||
        programOptions.secondsLimit > 0.0) {
        OpenRunOutput();
    }
    int folders = FindImageFolders(argc > 0 ? argv[0] : nullptr, imageFolders, kMaxImageFolders);
    imageFolders[folders] = nullptr;
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}

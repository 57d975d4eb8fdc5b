// entry.cpp -- the program's main() on every system: first prepares the
// process (its standard streams and ending signals); answers --help and
// --version without a window (exit code 1 when the answer could not be
// written) and refuses a misused command line (exit code 2); otherwise puts
// the options in the shell's options record, tells texture/ where images lie
// besides the working folder (as the system's host files find them), and
// hands over to WinMain, returning its result as the exit code. On Windows
// the C runtime calls this main() for the GUI program too; WinMain then
// comes from shell/main_loop.cpp.

#include "platform/host.h"
#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/options.h"
#include "shell/run_options.h"
#include "texture/texture.h"

// An answer to --help or --version that could not be written.
static const int kAnswerUnwrittenExitCode = 1;

int main(int argc, char** argv) {
    PrepareProcess(); // warning: before anything opens a file
    CommandLineOptions options = ParseCommandLine(argc, argv, programOptions);
    char text[4096];
    char boxText[1024];
    if (FormatCommandLineAnswer(options, text, (int)sizeof text)) {
        FormatCommandLineBox(options, boxText, (int)sizeof boxText);
        bool misused = options.answer == kAnswerMisused;
        bool written = ShowCommandLineAnswer(text, boxText, misused);
        return misused ? kUsageExitCode : written ? 0 : kAnswerUnwrittenExitCode;
    }
    programOptions = options.run;
    runEndingSignal = EndingSignal;
    if (programOptions.printInfo || programOptions.printFps || programOptions.frameLimit ||
        programOptions.secondsLimit > 0.0) {
        OpenRunOutput();
    }
    int folders = FindImageFolders(argc > 0 ? argv[0] : nullptr, imageFolders, kMaxImageFolders);
    imageFolders[folders] = nullptr;
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}

// command_line.cpp -- the command-line options, their table and the texts of
// --help and --version; the version is the project's, handed in by the build
// as VELTMOOR_VERSION.

#include "platform/command_line.h"

#include <cstdio>
#include <cstring>

// Sets what the options ask for once the option has been seen.
typedef void (*ApplyOption)(CommandLineOptions* options);

// The first answering option decides.
static void Answer(CommandLineOptions* options, CommandLineAnswer answer) {
    if (options->answer == kAnswerNone) {
        options->answer = answer;
    }
}
static void AskHelp(CommandLineOptions* options) {
    Answer(options, kAnswerHelp);
}
static void AskVersion(CommandLineOptions* options) {
    Answer(options, kAnswerVersion);
}

// Every option, in the order --help lists them; each is matched exactly.
static const struct {
    const char* name;
    const char* meaning; // its line in the usage
    ApplyOption apply;
} kOptions[] = {
    {"--help", "print this text and exit", AskHelp},
    {"--version", "print the version and exit", AskVersion},
};

static const char kUsageHead[] =
    "Usage: veltmoor [--help | --version]\n"
    "\n"
    "Veltmoor shows GLU quadrics, a rocket and a planet in a lit star-box world\n"
    "with a mirror below its floor, in a window of its own. It reads rocket.bmp,\n"
    "fire.bmp and stars.bmp from the working directory; the installed launcher\n"
    "starts it among its images.\n"
    "\n"
    "Keys:\n"
    "  Left, Right  turn\n"
    "  Up, Down     move forward, back\n"
    "  Z, A         tilt the view up, down\n"
    "  Escape       quit\n"
    "\n";
static const char kUsageTail[] = "Any other argument is ignored.\n";

CommandLineOptions ParseCommandLine(int argc, char** argv) {
    CommandLineOptions options = {};
    for (int i = 1; i < argc; ++i) {
        for (const auto& option : kOptions) {
            if (std::strcmp(argv[i], option.name) == 0) {
                option.apply(&options);
            }
        }
    }
    return options;
}

// The usage: its head, one line per option (names in one column), its tail.
static void FormatUsage(char* text, int size) {
    int width = 0;
    for (const auto& option : kOptions) {
        int length = (int)std::strlen(option.name);
        width = length > width ? length : width;
    }
    int used = std::snprintf(text, size, "%s", kUsageHead);
    for (const auto& option : kOptions) {
        if (used < size) {
            used += std::snprintf(text + used, size - used, "  %-*s  %s\n", width, option.name,
                                  option.meaning);
        }
    }
    if (used < size) {
        std::snprintf(text + used, size - used, "%s", kUsageTail);
    }
}

bool FormatCommandLineAnswer(CommandLineAnswer answer, char* text, int size) {
    switch (answer) {
    case kAnswerHelp:
        FormatUsage(text, size);
        return true;
    case kAnswerVersion:
        std::snprintf(text, size, "veltmoor %s\n", VELTMOOR_VERSION);
        return true;
    case kAnswerNone:
        break;
    }
    return false;
}

// command_line.cpp -- the command-line options, their table and the texts of
// --help, --version and a misuse; the version is the project's, handed in
// by the build as VELTMOOR_VERSION.

#include "shell/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Sets what the option asks for from its value (null for an option without
// one); false when the value is not one the option takes.
typedef bool (*ApplyOption)(CommandLineOptions* options, const char* value);

// The first answering option decides.
static void Answer(CommandLineOptions* options, CommandLineAnswer answer) {
    if (options->answer == kAnswerNone) {
        options->answer = answer;
    }
}

// A whole decimal number from min to max, digits only; false otherwise.
static bool ReadWhole(const char* text, long min, long max, long* value) {
    if (*text < '0' || *text > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (errno || *end || number < min || number > max) {
        return false;
    }
    *value = number;
    return true;
}

// Sizes beyond this are taken for typing errors.
static const long kLargestSide = 16384;

static bool AskHelp(CommandLineOptions* options, const char*) {
    Answer(options, kAnswerHelp);
    return true;
}
static bool AskVersion(CommandLineOptions* options, const char*) {
    Answer(options, kAnswerVersion);
    return true;
}
static bool AskInfo(CommandLineOptions* options, const char*) {
    options->run.printInfo = 1;
    return true;
}
static bool AskFullscreen(CommandLineOptions* options, const char*) {
    options->run.fullscreen = 1;
    return true;
}
static bool AskFps(CommandLineOptions* options, const char*) {
    options->run.printFps = 1;
    return true;
}
// "WIDTHxHEIGHT", each side 1 to kLargestSide.
static bool AskSize(CommandLineOptions* options, const char* value) {
    char width[16];
    const char* cross = std::strchr(value, 'x');
    if (!cross || (size_t)(cross - value) >= sizeof width) {
        return false;
    }
    std::memcpy(width, value, (size_t)(cross - value));
    width[cross - value] = '\0';
    long w = 0;
    long h = 0;
    if (!ReadWhole(width, 1, kLargestSide, &w) || !ReadWhole(cross + 1, 1, kLargestSide, &h)) {
        return false;
    }
    options->run.width = (int)w;
    options->run.height = (int)h;
    return true;
}
static bool AskVsync(CommandLineOptions* options, const char* value) {
    if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0) {
        return false;
    }
    options->run.vsync = std::strcmp(value, "on") == 0 ? 1 : 0;
    return true;
}
static bool AskFrames(CommandLineOptions* options, const char* value) {
    return ReadWhole(value, 1, 2147483647L, &options->run.frameLimit);
}
// A number of seconds above 0, up to a year.
static bool AskSeconds(CommandLineOptions* options, const char* value) {
    if ((*value < '0' || *value > '9') && *value != '.') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    double seconds = std::strtod(value, &end);
    if (errno || *end || !std::isfinite(seconds) || seconds <= 0.0 || seconds > 366.0 * 86400.0) {
        return false;
    }
    options->run.secondsLimit = seconds;
    return true;
}

// Every option, in the order --help lists them; each name is matched exactly.
static const struct {
    const char* name;
    const char* value;   // the value's name in the usage; null for none
    const char* meaning; // its line in the usage
    ApplyOption apply;
} kOptions[] = {
    {"--info", nullptr, "print the OpenGL vendor, renderer, version and buffers", AskInfo},
    {"--fullscreen", nullptr, "start fullscreen (F11 switches while running)", AskFullscreen},
    {"--size", "WxH", "the window's client area in pixels (default 1000x400)", AskSize},
    {"--vsync", "on|off", "wait for the display between frames, or not", AskVsync},
    {"--frames", "N", "quit after N frames and print a summary line", AskFrames},
    {"--seconds", "S", "quit after S seconds and print a summary line", AskSeconds},
    {"--fps", nullptr, "print each frame-rate readout of the title", AskFps},
    {"--help", nullptr, "print this text and exit", AskHelp},
    {"--version", nullptr, "print the version and exit", AskVersion},
};

static const char kUsageLine[] =
    "Usage: veltmoor [--info] [--fullscreen] [--size WxH] [--vsync on|off]\n"
    "                [--frames N] [--seconds S] [--fps] [--help | --version]\n";
static const char kUsageHead[] =
    "\n"
    "Veltmoor shows GLU quadrics, a rocket and a planet in a lit star-box world\n"
    "with a mirror below its floor, in a window of its own. It reads rocket.bmp,\n"
    "fire.bmp and stars.bmp from the working directory, else from its own\n"
    "folder or the installed data folder.\n"
    "\n"
    "Keys:\n"
    "  Left, Right  turn\n"
    "  Up, Down     move forward, back\n"
    "  Z, A         tilt the view up, down\n"
    "  F11          fullscreen on, off\n"
    "  Escape       quit\n"
    "\n"
    "Options (none changes anything unless given):\n";

static bool Misused(CommandLineOptions* options, const char* format, const char* what,
                    const char* value = "") {
    options->answer = kAnswerMisused;
    std::snprintf(options->problem, sizeof options->problem, format, what, value);
    return false;
}

// One argument (and the next, for an option that takes a value then);
// false once the command line is misused.
static bool ReadArgument(CommandLineOptions* options, int argc, char** argv, int* i) {
    const char* argument = argv[*i];
    const char* equals = std::strchr(argument, '=');
    size_t length = equals ? (size_t)(equals - argument) : std::strlen(argument);
    for (const auto& option : kOptions) {
        if (std::strlen(option.name) != length || std::strncmp(argument, option.name, length)) {
            continue;
        }
        const char* value = nullptr;
        if (option.value && equals) {
            value = equals + 1;
        } else if (option.value && *i + 1 < argc) {
            value = argv[++*i];
        } else if (option.value) {
            return Misused(options, "option '%s' needs a value (%s)", option.name, option.value);
        } else if (equals) {
            return Misused(options, "option '%s' takes no value", option.name);
        }
        if (!option.apply(options, value)) {
            return Misused(options, "bad value for %s: '%s'", option.name, value);
        }
        return true;
    }
    return Misused(options, "unknown option '%s'", argument);
}

CommandLineOptions ParseCommandLine(int argc, char** argv, const ProgramOptions& defaults) {
    CommandLineOptions options = {};
    options.run = defaults;
    for (int i = 1; i < argc; ++i) {
        if (!ReadArgument(&options, argc, argv, &i)) {
            break;
        }
    }
    return options;
}

// The usage: its line, its head, one line per option (names in one column).
static void FormatUsage(char* text, int size) {
    int width = 0;
    for (const auto& option : kOptions) {
        int length =
            (int)std::strlen(option.name) + (option.value ? 1 + (int)std::strlen(option.value) : 0);
        width = length > width ? length : width;
    }
    int used = std::snprintf(text, size, "%s%s", kUsageLine, kUsageHead);
    for (const auto& option : kOptions) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%s%s", option.name, option.value ? " " : "",
                      option.value ? option.value : "");
        if (used < size) {
            used += std::snprintf(text + used, size - used, "  %-*s  %s\n", width, name,
                                  option.meaning);
        }
    }
}

bool FormatCommandLineAnswer(const CommandLineOptions& options, char* text, int size) {
    switch (options.answer) {
    case kAnswerHelp:
        FormatUsage(text, size);
        return true;
    case kAnswerVersion:
        std::snprintf(text, size, "veltmoor %s\n", VELTMOOR_VERSION);
        return true;
    case kAnswerMisused:
        std::snprintf(text, size, "veltmoor: %s\n%sTry 'veltmoor --help' for more.\n",
                      options.problem, kUsageLine);
        return true;
    case kAnswerNone:
        break;
    }
    return false;
}

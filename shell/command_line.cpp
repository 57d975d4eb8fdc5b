// command_line.cpp -- the command-line options, their table and the texts of
// --help, --version and a misuse, for a terminal and for a message box; the
// version is the project's, handed in by the build as VELTMOOR_VERSION. The
// system's own spelling of --help and its image folders come from its host
// files (platform/host.h).

#include "shell/command_line.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"

// Sets what the option asks for from its value (null for an option without
// one); false when the value is not one the option takes.
typedef bool (*ApplyOption)(CommandLineOptions* options, const char* value);

// The first answering option decides.
static void Answer(CommandLineOptions* options, CommandLineAnswer answer) {
    if (options->answer == kAnswerNone) {
        options->answer = answer;
    }
}

// A whole decimal number from min to max: digits only, with a minus sign
// in front where min is below 0; false otherwise.
static bool ReadWhole(const char* text, long min, long max, long* value) {
    const char* digits = min < 0 && *text == '-' ? text + 1 : text;
    if (*digits < '0' || *digits > '9') {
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

// Reads "A<separator>B" into two whole numbers from min to max each.
static bool ReadPair(const char* text, char separator, long min, long max, long* a, long* b) {
    char first[16];
    const char* split = std::strchr(text, separator);
    if (!split || (size_t)(split - text) >= sizeof first) {
        return false;
    }
    std::memcpy(first, text, (size_t)(split - text));
    first[split - text] = '\0';
    return ReadWhole(first, min, max, a) && ReadWhole(split + 1, min, max, b);
}

// Sizes beyond this are taken for typing errors.
static const long kLargestSide = 16384;
// Window positions: a screen coordinate as Win32's window messages carry it
// (16 bits, signed: monitors left of or above the main one are negative).
static const long kLowestCoordinate = -32768;
static const long kHighestCoordinate = 32767;
// The longest run --seconds takes: a year.
static const double kMostSeconds = 366.0 * 86400.0;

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
    long w = 0;
    long h = 0;
    if (!ReadPair(value, 'x', 1, kLargestSide, &w, &h)) {
        return false;
    }
    options->run.width = (int)w;
    options->run.height = (int)h;
    return true;
}
// "X,Y", the window's top-left corner.
static bool AskPosition(CommandLineOptions* options, const char* value) {
    long x = 0;
    long y = 0;
    if (!ReadPair(value, ',', kLowestCoordinate, kHighestCoordinate, &x, &y)) {
        return false;
    }
    options->run.positioned = 1;
    options->run.left = (int)x;
    options->run.top = (int)y;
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
// A decimal number of seconds above 0, up to a year: digits with at most one
// point among them (no sign, exponent, hexadecimal or words like "inf").
static bool AskSeconds(CommandLineOptions* options, const char* value) {
    int digits = 0;
    int points = 0;
    for (const char* c = value; *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            ++digits;
        } else if (*c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    if (digits == 0 || points > 1) {
        return false;
    }
    errno = 0;
    double seconds = std::strtod(value, nullptr);
    if (errno || seconds <= 0.0 || seconds > kMostSeconds) {
        return false;
    }
    options->run.secondsLimit = seconds;
    return true;
}

// Every option, in the order --help lists them; each name is matched exactly.
static const struct {
    const char* name;
    const char* value;   // the value's name in the usage; null for none
    const char* allowed; // the values it takes, named in the problem of a bad one
    const char* meaning; // its lines in the usage, broken where they are to be
    ApplyOption apply;
} kOptions[] = {
    {"--info", nullptr, nullptr,
     "print the OpenGL strings and buffers, the display system,\n"
     "the swap interval and the window's and drawable's sizes",
     AskInfo},
    {"--fullscreen", nullptr, nullptr, "start fullscreen (F11 switches while running)",
     AskFullscreen},
    {"--size", "WxH", "WxH, each side 1 to 16384",
     "the window's client area in pixels (default 1000x400)", AskSize},
    {"--position", "X,Y", "X,Y, each -32768 to 32767",
     "the window's top-left corner on the screen (default 0,0;\n"
     "ignored where the window system places windows itself)",
     AskPosition},
    {"--vsync", "on|off", "on or off", "wait for the display between frames, or not", AskVsync},
    {"--frames", "N", "a whole number, 1 to 2147483647",
     "quit after N drawn frames and print a summary line\n"
     "(a minimised window draws none)",
     AskFrames},
    {"--seconds", "S", "a decimal number above 0, up to 31622400",
     "quit after S seconds and print a summary line", AskSeconds},
    {"--fps", nullptr, nullptr, "print each frame-rate readout of the title", AskFps},
    {"--help", nullptr, nullptr, "print this text and exit", AskHelp},
    {"--version", nullptr, nullptr, "print the version, copyright and licence and exit",
     AskVersion},
};

// The keys, in the order the usage and the box list them.
static const struct {
    const char* keys;
    const char* meaning;
} kKeys[] = {
    {"Left, Right", "turn"},
    {"Up, Down", "move forward, back"},
    {"Z, A", "tilt the view up, down"},
    {"F11", "fullscreen on, off"},
    {"Escape", "quit"},
};

static const char kUsageLine[] =
    "Usage: veltmoor [--info] [--fullscreen] [--size WxH] [--position X,Y]\n"
    "                [--vsync on|off] [--frames N] [--seconds S] [--fps]\n"
    "                [-h | --help | --version]\n";
static const char kWhatItIs[] =
    "Veltmoor shows GLU quadrics, a rocket and a planet in a lit star-box world\n"
    "with a mirror below its floor, in a window of its own.";
static const char kCopyright[] = "Copyright (c) 2026 The Veltmoor developers";
static const char kLicence[] =
    "MIT License: free to use, copy, change and share, with the copyright and\n"
    "licence notice kept; provided as is, without warranty of any kind.";
// What a misuse by a word that is not an option adds.
static const char kOptionsOnly[] = " (the program takes options only)";
// The longest part of an argument a problem quotes; a longer one is cut.
static const size_t kLongestQuoted = 48;

// Writes text into quoted between single quotes, cut after kLongestQuoted
// bytes (at the start of a character, for UTF-8) with "..." before the
// closing quote.
static void Quote(const char* text, char* quoted, size_t size) {
    size_t length = std::strlen(text);
    if (length <= kLongestQuoted) {
        std::snprintf(quoted, size, "'%s'", text);
        return;
    }
    size_t cut = kLongestQuoted;
    while (cut > 0 && ((unsigned char)text[cut] & 0xC0) == 0x80) {
        --cut;
    }
    std::snprintf(quoted, size, "'%.*s...'", (int)cut, text);
}

// Records the misuse: its problem is before, the quoted argument, after.
static bool Misused(CommandLineOptions* options, const char* before, const char* argument,
                    const char* after = "") {
    char quoted[kLongestQuoted + 8];
    Quote(argument, quoted, sizeof quoted);
    options->answer = kAnswerMisused;
    std::snprintf(options->problem, sizeof options->problem, "%s%s%s", before, quoted, after);
    return false;
}

// Whether the argument is a spelling of --help other than "--help" itself.
static bool IsHelpSpelling(const char* argument) {
    if (std::strcmp(argument, "-h") == 0) {
        return true;
    }
    for (const char* const* name = kSystemHelpNames; *name; ++name) {
        if (std::strcmp(argument, *name) == 0) {
            return true;
        }
    }
    return false;
}

// One argument (and the next, for an option that takes a value then);
// false once the command line is misused.
static bool ReadArgument(CommandLineOptions* options, int argc, char** argv, int* i) {
    const char* argument = argv[*i];
    if (IsHelpSpelling(argument)) {
        return AskHelp(options, nullptr);
    }
    if (argument[0] != '-' || argument[1] == '\0') {
        return Misused(options, "unexpected argument ", argument, kOptionsOnly);
    }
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
            char after[64];
            std::snprintf(after, sizeof after, " needs a value (%s)", option.value);
            return Misused(options, "option ", option.name, after);
        } else if (equals) {
            return Misused(options, "option ", option.name, " takes no value");
        }
        if (!option.apply(options, value)) {
            char before[64];
            char after[96];
            std::snprintf(before, sizeof before, "bad value for %s: ", option.name);
            std::snprintf(after, sizeof after, " (%s)", option.allowed);
            return Misused(options, before, value, after);
        }
        return true;
    }
    return Misused(options, "unknown option ", argument);
}

// "--" ends the options, as in every GNU program; since the program takes
// no other arguments, any word after it is unexpected.
CommandLineOptions ParseCommandLine(int argc, char** argv, const ProgramOptions& defaults) {
    CommandLineOptions options = {};
    options.run = defaults;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 1 < argc) {
                Misused(&options, "unexpected argument ", argv[i + 1], kOptionsOnly);
            }
            break;
        }
        if (!ReadArgument(&options, argc, argv, &i)) {
            break;
        }
    }
    return options;
}

// Appends formatted text at *used, as far as it fits.
__attribute__((format(printf, 4, 5))) static void Append(char* text, int size, int* used,
                                                         const char* format, ...) {
    if (*used < size) {
        va_list values;
        va_start(values, format);
        int wrote = std::vsnprintf(text + *used, (size_t)(size - *used), format, values);
        va_end(values);
        *used += wrote > 0 ? wrote : 0;
    }
}

// The name column of an option's line: "--size WxH"; for --help, its other
// spellings first ("-h, --help").
static void NameColumn(const char* name, const char* value, char* column, int size) {
    int used = 0;
    column[0] = '\0';
    if (std::strcmp(name, "--help") == 0) {
        Append(column, size, &used, "%s", "-h, ");
        for (const char* const* other = kSystemHelpNames; *other; ++other) {
            Append(column, size, &used, "%s, ", *other);
        }
    }
    Append(column, size, &used, "%s%s%s", name, value ? " " : "", value ? value : "");
}

// The usage: its line, what the program is and where its images come from,
// the keys, one line per option (names in one column, a meaning's further
// lines under its first).
static void FormatUsage(char* text, int size) {
    int width = 0;
    for (const auto& option : kOptions) {
        char column[64];
        NameColumn(option.name, option.value, column, (int)sizeof column);
        int length = (int)std::strlen(column);
        width = length > width ? length : width;
    }
    int used = 0;
    Append(text, size, &used,
           "%s\n%s It reads rocket.bmp,\nfire.bmp and stars.bmp from the working directory, "
           "else from\n%s.\n\nKeys:\n",
           kUsageLine, kWhatItIs, kImageFoldersText);
    for (const auto& key : kKeys) {
        Append(text, size, &used, "  %-11s  %s\n", key.keys, key.meaning);
    }
    Append(text, size, &used, "%s", "\nOptions (none changes anything unless given):\n");
    for (const auto& option : kOptions) {
        char column[64];
        NameColumn(option.name, option.value, column, (int)sizeof column);
        const char* line = option.meaning;
        const char* end = std::strchr(line, '\n');
        Append(text, size, &used, "  %-*s  %.*s\n", width, column,
               (int)(end ? end - line : (long)std::strlen(line)), line);
        while (end) {
            line = end + 1;
            end = std::strchr(line, '\n');
            Append(text, size, &used, "  %-*s  %.*s\n", width, "",
                   (int)(end ? end - line : (long)std::strlen(line)), line);
        }
    }
}

bool FormatCommandLineAnswer(const CommandLineOptions& options, char* text, int size) {
    switch (options.answer) {
    case kAnswerHelp:
        FormatUsage(text, size);
        return true;
    case kAnswerVersion:
        std::snprintf(text, (size_t)size, "veltmoor %s\n%s\n%s\n", VELTMOOR_VERSION, kCopyright,
                      kLicence);
        return true;
    case kAnswerMisused:
        std::snprintf(text, (size_t)size, "veltmoor: %s\n%sTry 'veltmoor --help' for more.\n",
                      options.problem, kUsageLine);
        return true;
    case kAnswerNone:
        break;
    }
    return false;
}

// A box wraps each line in its own font: one line per paragraph, and no
// columns to line up.
static const char kBoxForOptions[] = "Run it from a command prompt with --help for the options.";

// A paragraph of the terminal's text as one line.
static void AppendOnOneLine(const char* paragraph, char* text, int size, int* used) {
    for (const char* c = paragraph; *c; ++c) {
        Append(text, size, used, "%c", *c == '\n' ? ' ' : *c);
    }
}

bool FormatCommandLineBox(const CommandLineOptions& options, char* text, int size) {
    int used = 0;
    switch (options.answer) {
    case kAnswerHelp:
        AppendOnOneLine(kWhatItIs, text, size, &used);
        Append(text, size, &used, "%s", "\n\nKeys:\n");
        for (const auto& key : kKeys) {
            Append(text, size, &used, "%s: %s\n", key.keys, key.meaning);
        }
        Append(text, size, &used, "\n%s\n", kBoxForOptions);
        return true;
    case kAnswerMisused:
        Append(text, size, &used, "veltmoor: %s\n\n%s\n", options.problem, kBoxForOptions);
        return true;
    case kAnswerVersion:
        Append(text, size, &used, "veltmoor %s\n%s\n", VELTMOOR_VERSION, kCopyright);
        AppendOnOneLine(kLicence, text, size, &used);
        Append(text, size, &used, "%s", "\n");
        return true;
    case kAnswerNone:
        break;
    }
    return false;
}

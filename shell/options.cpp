// options.cpp -- the options record with the program's constants as its
// defaults, and the parser of the command line into it.

#include "shell/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

ProgramOptions programOptions = {1000, 400, 0, -1, 0, 0.0, 0, 0};

// Sizes beyond this are refused as typing errors, not passed to the window system.
static const long kLargestSide = 16384;

// A whole decimal number from min to max, all of text; 0 when it is not one.
static int ReadWhole(const char* text, long min, long max, long* value) {
    if (!text[0] || text[0] == '+' || text[0] == '-' || text[0] == ' ') {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (errno || *end || number < min || number > max) {
        return 0;
    }
    *value = number;
    return 1;
}

// "WxH", each side from 1 to kLargestSide.
static int ReadSize(const char* text, int* width, int* height) {
    char side[32];
    const char* cross = std::strchr(text, 'x');
    if (!cross || cross == text || (size_t)(cross - text) >= sizeof side) {
        return 0;
    }
    std::memcpy(side, text, (size_t)(cross - text));
    side[cross - text] = '\0';
    long w = 0;
    long h = 0;
    if (!ReadWhole(side, 1, kLargestSide, &w) || !ReadWhole(cross + 1, 1, kLargestSide, &h)) {
        return 0;
    }
    *width = (int)w;
    *height = (int)h;
    return 1;
}

// A positive, finite number of seconds, up to a year.
static int ReadSeconds(const char* text, double* seconds) {
    if (!text[0] || text[0] == '+' || text[0] == '-' || text[0] == ' ') {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    double number = std::strtod(text, &end);
    if (errno || *end || !std::isfinite(number) || number <= 0.0 || number > 366.0 * 86400.0) {
        return 0;
    }
    *seconds = number;
    return 1;
}

static OptionsResult Bad(char* message, int size, const char* format, const char* what) {
    std::snprintf(message, (size_t)size, format, what);
    return kOptionsBad;
}

OptionsResult ParseOptions(int argc, char** argv, ProgramOptions* options, char* message,
                           int messageSize) {
    OptionsResult result = kOptionsRun;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // "--name=value" or "--name value" for the options that take one.
        char name[32];
        const char* value = nullptr;
        const char* equals = std::strchr(argument, '=');
        size_t nameLength = equals ? (size_t)(equals - argument) : std::strlen(argument);
        if (std::strncmp(argument, "--", 2) != 0 || nameLength >= sizeof name) {
            return Bad(message, messageSize, "unknown option '%s'", argument);
        }
        std::memcpy(name, argument, nameLength);
        name[nameLength] = '\0';
        int takesValue = std::strcmp(name, "--size") == 0 || std::strcmp(name, "--vsync") == 0 ||
                         std::strcmp(name, "--frames") == 0 ||
                         std::strcmp(name, "--seconds") == 0;
        int flag = std::strcmp(name, "--help") == 0 || std::strcmp(name, "--version") == 0 ||
                   std::strcmp(name, "--info") == 0 || std::strcmp(name, "--fullscreen") == 0 ||
                   std::strcmp(name, "--fps") == 0;
        if (!takesValue && !flag) {
            return Bad(message, messageSize, "unknown option '%s'", argument);
        }
        if (takesValue) {
            if (equals) {
                value = equals + 1;
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                return Bad(message, messageSize, "option '%s' needs a value", name);
            }
        } else if (equals) {
            return Bad(message, messageSize, "option '%s' takes no value", name);
        }

        if (std::strcmp(name, "--help") == 0) {
            result = result == kOptionsRun ? kOptionsHelp : result;
        } else if (std::strcmp(name, "--version") == 0) {
            result = result == kOptionsRun ? kOptionsVersion : result;
        } else if (std::strcmp(name, "--info") == 0) {
            options->printInfo = 1;
        } else if (std::strcmp(name, "--fullscreen") == 0) {
            options->fullscreen = 1;
        } else if (std::strcmp(name, "--fps") == 0) {
            options->printFps = 1;
        } else if (std::strcmp(name, "--size") == 0) {
            if (!ReadSize(value, &options->width, &options->height)) {
                return Bad(message, messageSize,
                           "--size wants WIDTHxHEIGHT in pixels, 1 to 16384 each, not '%s'",
                           value);
            }
        } else if (std::strcmp(name, "--vsync") == 0) {
            if (std::strcmp(value, "on") == 0) {
                options->vsync = 1;
            } else if (std::strcmp(value, "off") == 0) {
                options->vsync = 0;
            } else {
                return Bad(message, messageSize, "--vsync wants on or off, not '%s'", value);
            }
        } else if (std::strcmp(name, "--frames") == 0) {
            if (!ReadWhole(value, 1, 2147483647L, &options->frameLimit)) {
                return Bad(message, messageSize, "--frames wants a whole number from 1, not '%s'",
                           value);
            }
        } else if (!ReadSeconds(value, &options->secondsLimit)) { // --seconds
            return Bad(message, messageSize,
                       "--seconds wants a number of seconds above 0, not '%s'", value);
        }
    }
    return result;
}

// command_line.h -- the options the program reads from its command line
// before it opens a window, the same on every system (GNU style: "--size
// WxH" or "--size=WxH"; "--" ends the options). An unknown option, a bad
// value or any other argument is an error.
#pragma once

#include "shell/options.h"

// What the program answers instead of starting, when asked.
enum CommandLineAnswer {
    kAnswerNone,    // start the program
    kAnswerHelp,    // --help, -h (and the system's own spellings): the usage
    kAnswerVersion, // --version: the version, copyright and licence
    kAnswerMisused, // an unknown option, a bad value, a stray word: error and a short usage
};

// What the command line asked for; everything off unless given. A new option
// is a field here (or in ProgramOptions) and a row in the table in
// command_line.cpp.
struct CommandLineOptions {
    CommandLineAnswer answer; // the first of --help and --version, or the misuse
    ProgramOptions run;       // the run's options, the program's defaults where not given
    char problem[256];        // for kAnswerMisused: what is wrong, one line
};

// The exit code of a misused command line.
const int kUsageExitCode = 2;

// Reads argv (argv[0] is the program) into the options, on top of defaults.
CommandLineOptions ParseCommandLine(int argc, char** argv, const ProgramOptions& defaults);

// The text an answer prints ("veltmoor 1.0.0" and its copyright, the usage;
// for a misuse the problem and a short usage), written into text (cut short
// to its size); false for kAnswerNone.
bool FormatCommandLineAnswer(const CommandLineOptions& options, char* text, int size);

// The same answer made for a message box, which wraps lines in its own
// font: short lines, no option table (the help: what the program is, its
// keys, and where to ask for the options); false for kAnswerNone.
bool FormatCommandLineBox(const CommandLineOptions& options, char* text, int size);

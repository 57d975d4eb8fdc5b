// command_line.h -- the options the program reads from its command line
// before it opens a window, the same on every system. Arguments the program
// does not know are ignored.
#pragma once

// What the program answers instead of starting, when asked.
enum CommandLineAnswer {
    kAnswerNone,    // start the program
    kAnswerHelp,    // --help: the usage
    kAnswerVersion, // --version: the version
};

// What the command line asked for; everything off unless given. A new option
// is a field here and a row in the table in command_line.cpp.
struct CommandLineOptions {
    CommandLineAnswer answer; // the first of --help and --version given
};

// Reads argv (argv[0] is the program) into the options.
CommandLineOptions ParseCommandLine(int argc, char** argv);

// The text an answer prints ("veltmoor 1.0.0\n", the usage), written into
// text (cut short to its size); false for kAnswerNone.
bool FormatCommandLineAnswer(CommandLineAnswer answer, char* text, int size);

// Shows an answer's text to whoever started the program: on standard output,
// or where a system has none, as it can (platform/windows/). One file per
// system supplies it.
void ShowCommandLineAnswer(const char* text);

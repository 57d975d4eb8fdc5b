// command_line.h -- the two options the program answers before it opens a
// window; any other argument is ignored.
#pragma once

// Prints the usage for --help or the version for --version (the first of
// them in argv) on standard output and returns 0; returns -1 when argv holds
// neither, and the program then starts as usual.
int AnswerCommandLine(int argc, char** argv);

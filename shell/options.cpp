// options.cpp -- the options record, holding the program's constants until
// the entry puts the command line's options in.

#include "shell/options.h"

ProgramOptions programOptions = {1000, 400, 0, -1, 0, 0.0, 0, 0, 0, 0, 0};

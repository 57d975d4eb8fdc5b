// command_line.cpp -- --help and --version of the program's main(); the
// version is the project's, handed in by the build as VELTMOOR_VERSION.

#include "platform/command_line.h"

#include <cstdio>
#include <cstring>

static const char usage[] =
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
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "Any other argument is ignored.\n";

int AnswerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("veltmoor %s\n", VELTMOOR_VERSION);
            return 0;
        }
    }
    return -1;
}

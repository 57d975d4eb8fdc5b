// driver_stdio.cpp -- the driver for a real window system: each request is
// written to standard output as "? REQUEST" and the program blocks until
// the outside driver (conformance_test.py) answers "ok" or "no" on
// standard input. Case output goes to standard output too, between requests.

#include <cstdio>
#include <cstring>

#include "tests/conformance/conformance.h"

bool Ask(const std::string& request) {
    std::printf("? %s\n", request.c_str());
    std::fflush(stdout);
    char answer[64];
    if (!std::fgets(answer, sizeof answer, stdin)) {
        return false;
    }
    return std::strncmp(answer, "ok", 2) == 0;
}

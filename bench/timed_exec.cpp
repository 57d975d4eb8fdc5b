// timed_exec.cpp -- starts a program with the start-up probe preloaded and
// the moment of the exec handed to it, so that the probe measures from
// process start.
//
// Usage: veltmoor-bench-exec PROBE.so PROGRAM [ARGS...]

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROBE.so PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    setenv("LD_PRELOAD", argv[1], 1);
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long nanoseconds = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    setenv("VELTMOOR_PROBE_START", std::to_string(nanoseconds).c_str(), 1);
    execv(argv[2], argv + 2);
    std::perror("exec");
    return 127;
}

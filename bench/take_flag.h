// take_flag.h -- the benchmarks' own --name=value arguments, taken out of argv
// before Google Benchmark reads the rest.
#pragma once

#include <cstring>
#include <string>

// The value of --name=value among the arguments, removed from them; or fallback.
inline std::string TakeFlag(int* argc, char** argv, const char* name, const char* fallback) {
    std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            std::string value = argv[i] + prefix.size();
            for (int j = i; j + 1 < *argc; ++j) {
                argv[j] = argv[j + 1];
            }
            --*argc;
            return value;
        }
    }
    return fallback;
}

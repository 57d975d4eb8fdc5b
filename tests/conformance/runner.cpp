// runner.cpp -- runs the case table on the linked implementation and prints
// one line per case: PASS, FAIL, KNOWN (a listed difference, with its
// reason) or SKIP (also for a listed case: a skipped case shows nothing
// either way). The list checks itself: a listed difference that passes, or
// an entry that names no case or no implementation, fails the run. Exit
// code 0 when nothing failed.
//
// Usage: conformance PORT [CASE...]   PORT names the implementation as the
// known differences do (fake, sdl-x11, sdl-wayland, wine, web; web-firefox,
// the web port in Firefox, has the web port's differences and its own).

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/conformance/conformance.h"

bool RegisterConformanceClass();
void UnregisterConformanceClass();
void EndCase();

static std::vector<std::string> failures;
static std::string skipped;

void Expect(bool ok, const std::string& what) {
    if (!ok) {
        failures.push_back(what);
    }
}

void Skip(const std::string& why) {
    skipped = why;
}

// Whether a known difference listed for listed applies to port: its own,
// and the web port's for the web port in Firefox.
static bool Applies(const char* listed, const char* port) {
    return std::strcmp(listed, port) == 0 ||
           (std::strcmp(port, "web-firefox") == 0 && std::strcmp(listed, "web") == 0);
}

static const char* KnownReason(const char* port, const char* caseName) {
    for (int i = 0; i < kKnownDifferenceCount; ++i) {
        const KnownDifference& d = kKnownDifferences[i];
        if (Applies(d.port, port) && std::strcmp(d.caseName, caseName) == 0) {
            return d.reason;
        }
    }
    return nullptr;
}

static const char* const kPorts[] = {"fake", "sdl-x11", "sdl-wayland",
                                     "wine", "web",     "web-firefox"};

static bool IsCase(const char* name) {
    for (int i = 0; i < kCaseCount; ++i) {
        if (std::strcmp(kCases[i].name, name) == 0) {
            return true;
        }
    }
    return false;
}

static bool IsPort(const char* name) {
    for (const char* port : kPorts) {
        if (std::strcmp(port, name) == 0) {
            return true;
        }
    }
    return false;
}

// Entries of the known differences that name no case or no implementation
// (a misspelling would otherwise excuse nothing, silently); one line each.
static int CheckList() {
    int wrong = 0;
    for (int i = 0; i < kKnownDifferenceCount; ++i) {
        const KnownDifference& d = kKnownDifferences[i];
        if (!IsCase(d.caseName) || !IsPort(d.port)) {
            std::printf("FAIL known difference %s / %s: names no %s\n", d.port, d.caseName,
                        IsCase(d.caseName) ? "implementation" : "case");
            ++wrong;
        }
    }
    return wrong;
}

static bool Wanted(const Case& c, int argc, char** argv) {
    if (argc <= 2) {
        return true;
    }
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], c.name) == 0) {
            return true;
        }
    }
    return false;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: conformance PORT [CASE...]\n");
        return 2;
    }
    const char* port = argv[1];
    if (!RegisterConformanceClass()) {
        std::printf("FAIL setup: RegisterClassExA failed\n");
        return 1;
    }
    if (!IsPort(port)) {
        std::fprintf(stderr, "conformance: no implementation is named %s\n", port);
        return 2;
    }
    int failed = CheckList();
    for (int i = 0; i < kCaseCount; ++i) {
        const Case& c = kCases[i];
        if (!Wanted(c, argc, argv)) {
            continue;
        }
        failures.clear();
        skipped.clear();
        std::printf("CASE %s: %s\n", c.name, c.win32);
        std::fflush(stdout);
        c.run();
        EndCase();
        const char* known = KnownReason(port, c.name);
        if (!skipped.empty()) {
            std::printf("SKIP %s: %s%s\n", c.name, skipped.c_str(),
                        known ? " (its known difference went unchecked)" : "");
        } else if (failures.empty() && known) {
            std::printf("FAIL %s: passes, but is listed as a known difference of %s\n", c.name,
                        port);
            ++failed;
        } else if (failures.empty()) {
            std::printf("PASS %s\n", c.name);
        } else if (known) {
            std::printf("KNOWN %s: %s (%s)\n", c.name, known, failures.front().c_str());
        } else {
            for (const std::string& f : failures) {
                std::printf("FAIL %s: %s\n", c.name, f.c_str());
            }
            ++failed;
        }
        std::fflush(stdout);
    }
    UnregisterConformanceClass();
    std::printf("%s: %d case(s) failed\n", port, failed);
    return failed ? 1 : 0;
}

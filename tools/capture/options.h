// options.h -- veltmoor-capture's command line, turned into capture jobs.
#pragma once

#include <string>
#include <vector>

#include "tools/capture/frame_script.h"

// One run of the scene from its start: the keys it holds, the frames it
// writes and the file name of each (in the same order).
struct CaptureJob {
    std::string label; // the view's name, or "frames"
    std::vector<KeyRange> keys;
    std::vector<int> frames;
    std::vector<std::string> files;
};

struct CaptureOptions {
    std::string outputFolder = ".";
    std::string imageFolder = ".";
    std::vector<CaptureJob> jobs;
    bool help = false;
    bool listViews = false;
};

// The usage text printed by --help.
extern const char kUsage[];

// Reads the arguments after the program name; false with a message in
// *error for an unknown option, a missing or bad value, or a request that
// names nothing to capture.
bool ParseOptions(int argc, char** argv, CaptureOptions* options, std::string* error);

// run_tool.h -- runs veltmoor-capture from a test and collects what it said.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string output; // standard output and standard error together
};

// Runs the capture program (its path is built into the test) with the
// arguments, no shell between.
ToolRun RunCapture(const std::vector<std::string>& arguments);

// shell_fixture.h -- a fresh fake platform, stub scene and shell state for
// every shell test, and the call sequences the tests compare logs with.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

typedef std::vector<std::string> Calls;

class ShellTest : public ::testing::Test {
  protected:
    // The shell's state is program-wide: put it back as at program start.
    void SetUp() override;
};

// Decimal text of a flag set or number, as the fake logs it.
std::string Decimal(unsigned long long value);
// The pixel-format request the shell fills, with this colour depth, as logged.
std::string LoggedRequest(int colorBits);
// The AdjustWindowRectEx and CreateWindowExA entries for a client area of
// width x height titled `title`; the fake's frame adds 16 x 39.
std::string LoggedAdjust(int width, int height);
std::string LoggedCreate(const std::string& title, int width, int height);

// The log entries of a successful OpenMainWindow("Veltmoor", 1000, 400, 32),
// in order.
Calls SuccessfulStartup();
// The log entries from `from` to the end.
Calls CallsSince(size_t from);
// How many log entries equal `entry`.
int CountCalls(const std::string& entry);

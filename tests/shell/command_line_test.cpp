// command_line_test.cpp -- the command line read into the options: each
// option's values, both GNU forms, defaults kept where nothing is given, the
// first answering option deciding, and the problems of a misused line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace {

const ProgramOptions kDefaults = {1000, 400, 0, -1, 0, 0.0, 0, 0};

CommandLineOptions Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "veltmoor");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(&argument[0]);
    }
    return ParseCommandLine((int)argv.size(), argv.data(), kDefaults);
}

TEST(CommandLine, NothingGivenKeepsEveryDefault) {
    CommandLineOptions options = Parse({});
    EXPECT_EQ(options.answer, kAnswerNone);
    const ProgramOptions& run = options.run;
    EXPECT_EQ((std::vector<double>{(double)run.width, (double)run.height, (double)run.fullscreen,
                                   (double)run.vsync, (double)run.frameLimit, run.secondsLimit,
                                   (double)run.printFps, (double)run.printInfo}),
              (std::vector<double>{1000, 400, 0, -1, 0, 0, 0, 0}));
}

TEST(CommandLine, EachOptionSetsOnlyItsField) {
    CommandLineOptions options = Parse({"--size=640x360", "--vsync", "off", "--frames", "300",
                                        "--seconds=2.5", "--fps", "--info", "--fullscreen"});
    ASSERT_EQ(options.answer, kAnswerNone) << options.problem;
    EXPECT_EQ(options.run.width, 640);
    EXPECT_EQ(options.run.height, 360);
    EXPECT_EQ(options.run.vsync, 0);
    EXPECT_EQ(options.run.frameLimit, 300);
    EXPECT_DOUBLE_EQ(options.run.secondsLimit, 2.5);
    EXPECT_EQ(options.run.printFps, 1);
    EXPECT_EQ(options.run.printInfo, 1);
    EXPECT_EQ(options.run.fullscreen, 1);

    options = Parse({"--vsync=on", "--size", "16384x1", "--seconds", ".5"});
    ASSERT_EQ(options.answer, kAnswerNone) << options.problem;
    EXPECT_EQ(options.run.vsync, 1);
    EXPECT_EQ(options.run.width, 16384);
    EXPECT_EQ(options.run.height, 1);
    EXPECT_DOUBLE_EQ(options.run.secondsLimit, 0.5);
    EXPECT_EQ(options.run.frameLimit, 0);
    EXPECT_EQ(options.run.printInfo, 0);
}

TEST(CommandLine, TheFirstAnswerDecidesAndALaterValueWins) {
    EXPECT_EQ(Parse({"--version", "--help"}).answer, kAnswerVersion);
    EXPECT_EQ(Parse({"--fps", "--help", "--version"}).answer, kAnswerHelp);
    EXPECT_EQ(Parse({"--frames", "5", "--frames", "7"}).run.frameLimit, 7);
}

TEST(CommandLine, MisusesSayWhatIsWrong) {
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{"-h"}, "unknown option '-h'"},
        {{"--"}, "unknown option '--'"},
        {{"--size"}, "option '--size' needs a value (WxH)"},
        {{"--fps=1"}, "option '--fps' takes no value"},
        {{"--size", "640"}, "bad value for --size: '640'"},
        {{"--size", "640x"}, "bad value for --size: '640x'"},
        {{"--size", "x360"}, "bad value for --size: 'x360'"},
        {{"--size", "16385x400"}, "bad value for --size: '16385x400'"},
        {{"--size", "+640x360"}, "bad value for --size: '+640x360'"},
        {{"--vsync", "yes"}, "bad value for --vsync: 'yes'"},
        {{"--frames", "0"}, "bad value for --frames: '0'"},
        {{"--frames", "1e3"}, "bad value for --frames: '1e3'"},
        {{"--frames", "99999999999"}, "bad value for --frames: '99999999999'"},
        {{"--seconds", "0"}, "bad value for --seconds: '0'"},
        {{"--seconds", "inf"}, "bad value for --seconds: 'inf'"},
        {{"--seconds", "-1"}, "bad value for --seconds: '-1'"},
        // The first fault decides, before a later --help.
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        CommandLineOptions options = Parse(c.arguments);
        EXPECT_EQ(options.answer, kAnswerMisused) << c.problem;
        EXPECT_EQ(std::string(options.problem), c.problem);
        char text[1024];
        ASSERT_TRUE(FormatCommandLineAnswer(options, text, (int)sizeof text));
        EXPECT_EQ(std::string(text).rfind("veltmoor: " + c.problem + "\nUsage: veltmoor [", 0), 0u)
            << text;
    }
}

} // namespace

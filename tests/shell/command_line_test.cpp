// command_line_test.cpp -- the command line read into the options: each
// option's values, both GNU forms, "--", defaults kept where nothing is
// given, the first answering option deciding, the spellings of --help, the
// problems of a misused line, and the texts of the answers for a terminal
// and for a message box.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host.h"
#include "shell/command_line.h"

// This test stands for a system with a spelling of its own for --help and a
// single image folder, as Windows has.
const char* const kSystemHelpNames[] = {"/?", nullptr};
const char kImageFoldersText[] = "its own folder";

namespace {

const ProgramOptions kDefaults = {1000, 400, 0, -1, 0, 0.0, 0, 0, 0, 0, 0};

CommandLineOptions Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "veltmoor");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(&argument[0]);
    }
    return ParseCommandLine((int)argv.size(), argv.data(), kDefaults);
}

std::string Answer(const std::vector<std::string>& arguments, bool box = false) {
    CommandLineOptions options = Parse(arguments);
    char text[8192];
    bool answered = box ? FormatCommandLineBox(options, text, (int)sizeof text)
                        : FormatCommandLineAnswer(options, text, (int)sizeof text);
    return answered ? std::string(text) : "(none)";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<double> Fields(const ProgramOptions& run) {
    return {(double)run.width,    (double)run.height,     (double)run.fullscreen,
            (double)run.vsync,    (double)run.frameLimit, run.secondsLimit,
            (double)run.printFps, (double)run.printInfo,  (double)run.positioned,
            (double)run.left,     (double)run.top};
}

TEST(CommandLine, NothingGivenKeepsEveryDefault) {
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
        CommandLineOptions options = Parse(arguments);
        EXPECT_EQ(options.answer, kAnswerNone) << options.problem;
        EXPECT_EQ(Fields(options.run), Fields(kDefaults));
    }
}

TEST(CommandLine, EachOptionSetsOnlyItsField) {
    CommandLineOptions options =
        Parse({"--size=640x360", "--vsync", "off", "--frames", "300", "--seconds=2.5", "--fps",
               "--info", "--fullscreen", "--position", "-1920,40"});
    ASSERT_EQ(options.answer, kAnswerNone) << options.problem;
    EXPECT_EQ(Fields(options.run),
              (std::vector<double>{640, 360, 1, 0, 300, 2.5, 1, 1, 1, -1920, 40}));

    options = Parse({"--vsync=on", "--size", "16384x1", "--seconds", ".5", "--position=0,0"});
    ASSERT_EQ(options.answer, kAnswerNone) << options.problem;
    EXPECT_EQ(Fields(options.run), (std::vector<double>{16384, 1, 0, 1, 0, 0.5, 0, 0, 1, 0, 0}));
    // The ends of the ranges are taken.
    options =
        Parse({"--position", "-32768,32767", "--seconds", "31622400", "--frames", "2147483647"});
    ASSERT_EQ(options.answer, kAnswerNone) << options.problem;
    EXPECT_EQ(options.run.left, -32768);
    EXPECT_EQ(options.run.top, 32767);
}

TEST(CommandLine, TheFirstAnswerDecidesAndALaterValueWins) {
    EXPECT_EQ(Parse({"--version", "--help"}).answer, kAnswerVersion);
    EXPECT_EQ(Parse({"--fps", "--help", "--version"}).answer, kAnswerHelp);
    EXPECT_EQ(Parse({"-h"}).answer, kAnswerHelp);
    EXPECT_EQ(Parse({"/?", "--version"}).answer, kAnswerHelp);
    EXPECT_EQ(Parse({"--info", "--", "--version"}).answer, kAnswerMisused);
    EXPECT_EQ(Parse({"--frames", "5", "--frames", "7"}).run.frameLimit, 7);
}

TEST(CommandLine, MisusesSayWhatIsWrong) {
    const std::string size = " (WxH, each side 1 to 16384)";
    const std::string frames = " (a whole number, 1 to 2147483647)";
    const std::string seconds = " (a decimal number above 0, up to 31622400)";
    const std::string position = " (X,Y, each -32768 to 32767)";
    const std::string stray = " (the program takes options only)";
    const std::string longWord(60, 'w');
    // 47 x's and a two-byte character across the 48th and 49th byte: the
    // cut comes before the character, not inside it.
    const std::string longValue = std::string(47, 'x') + "\xc3\xa9" + "x";
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{"rocket.bmp"}, "unexpected argument 'rocket.bmp'" + stray},
        {{"-"}, "unexpected argument '-'" + stray},
        {{"--", "--fps"}, "unexpected argument '--fps'" + stray},
        {{"-x"}, "unknown option '-x'"},
        {{"-h=1"}, "unknown option '-h=1'"},
        {{"--" + longWord}, "unknown option '--" + longWord.substr(0, 46) + "...'"},
        {{"--size"}, "option '--size' needs a value (WxH)"},
        {{"--fps=1"}, "option '--fps' takes no value"},
        {{"--size", "640"}, "bad value for --size: '640'" + size},
        {{"--size", "640x"}, "bad value for --size: '640x'" + size},
        {{"--size", "x360"}, "bad value for --size: 'x360'" + size},
        {{"--size", "16385x400"}, "bad value for --size: '16385x400'" + size},
        {{"--size", "+640x360"}, "bad value for --size: '+640x360'" + size},
        {{"--size", "-640x360"}, "bad value for --size: '-640x360'" + size},
        {{"--size", longValue}, "bad value for --size: '" + std::string(47, 'x') + "...'" + size},
        {{"--position", "10"}, "bad value for --position: '10'" + position},
        {{"--position", "10,-32769"}, "bad value for --position: '10,-32769'" + position},
        {{"--position", "0x10,5"}, "bad value for --position: '0x10,5'" + position},
        {{"--position", "--5,5"}, "bad value for --position: '--5,5'" + position},
        {{"--vsync", "yes"}, "bad value for --vsync: 'yes' (on or off)"},
        {{"--frames", "0"}, "bad value for --frames: '0'" + frames},
        {{"--frames", "1e3"}, "bad value for --frames: '1e3'" + frames},
        {{"--frames", "99999999999"}, "bad value for --frames: '99999999999'" + frames},
        {{"--seconds", "0"}, "bad value for --seconds: '0'" + seconds},
        {{"--seconds", "0x2"}, "bad value for --seconds: '0x2'" + seconds},
        {{"--seconds", "2e1"}, "bad value for --seconds: '2e1'" + seconds},
        {{"--seconds", "1.2.3"}, "bad value for --seconds: '1.2.3'" + seconds},
        {{"--seconds", "."}, "bad value for --seconds: '.'" + seconds},
        {{"--seconds", "inf"}, "bad value for --seconds: 'inf'" + seconds},
        {{"--seconds", "-1"}, "bad value for --seconds: '-1'" + seconds},
        {{"--seconds", "31622400.5"}, "bad value for --seconds: '31622400.5'" + seconds},
        // The first fault decides, before a later --help.
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        CommandLineOptions options = Parse(c.arguments);
        EXPECT_EQ(options.answer, kAnswerMisused) << c.problem;
        EXPECT_EQ(std::string(options.problem), c.problem);
        std::string text = Answer(c.arguments);
        EXPECT_EQ(text.rfind("veltmoor: " + c.problem + "\nUsage: veltmoor [", 0), 0u) << text;
        EXPECT_EQ(Lines(text).back(), "Try 'veltmoor --help' for more.");
    }
}

TEST(CommandLine, HelpListsEverySpellingAndFitsATerminal) {
    std::string help = Answer({"-h"});
    EXPECT_EQ(help, Answer({"--help"}));
    std::vector<std::string> lines = Lines(help);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 79u) << line;
    }
    // The system's image folders, the help's spellings in the name column,
    // and a meaning's second line under its first.
    EXPECT_NE(help.find("else from\nits own folder.\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  -h, /?, --help  print this text and exit\n"), std::string::npos)
        << help;
    EXPECT_NE(help.find("\n  --position X,Y  the window's top-left corner on the screen "
                        "(default 0,0;\n                  ignored where"),
              std::string::npos)
        << help;
    for (const char* word : {"Escape", "F11", "--info", "--size WxH", "--vsync on|off",
                             "--frames N", "--seconds S", "--fps", "--version"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

TEST(CommandLine, TheBoxHasTheKeysAndWhereToAskForTheOptions) {
    std::string box = Answer({"--help"}, true);
    EXPECT_EQ(box.rfind("Veltmoor shows GLU quadrics, a rocket and a planet in a lit star-box "
                        "world with a mirror below its floor, in a window of its own.\n\nKeys:\n"
                        "Left, Right: turn\n",
                        0),
              0u)
        << box;
    EXPECT_NE(box.find("\nEscape: quit\n\nRun it from a command prompt with --help for the "
                       "options.\n"),
              std::string::npos)
        << box;
    // No columns for a proportional font to break, no option table.
    EXPECT_EQ(box.find("  "), std::string::npos) << box;
    EXPECT_EQ(box.find("--size"), std::string::npos) << box;
    EXPECT_EQ(Answer({"--frames", "x"}, true),
              "veltmoor: bad value for --frames: 'x' (a whole number, 1 to 2147483647)\n\n"
              "Run it from a command prompt with --help for the options.\n");
    // The licence's sentence on one line.
    std::vector<std::string> version = Lines(Answer({"--version"}, true));
    ASSERT_EQ(version.size(), 3u);
    EXPECT_EQ(version[0] + "\n" + version[1],
              Lines(Answer({"--version"}))[0] + "\n" + Lines(Answer({"--version"}))[1]);
    EXPECT_EQ(version[2].rfind("MIT License: ", 0), 0u);
    EXPECT_EQ(Answer({"--fps"}, true), "(none)");
}

TEST(CommandLine, VersionCarriesTheCopyrightAndLicence) {
    std::vector<std::string> lines = Lines(Answer({"--version"}));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string("veltmoor ") + VELTMOOR_VERSION);
    EXPECT_EQ(lines[1], "Copyright (c) 2026 The Veltmoor developers");
    EXPECT_EQ(lines[2].rfind("MIT License", 0), 0u) << lines[2];
}

} // namespace

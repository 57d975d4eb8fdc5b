// frame_script_test.cpp -- frame lists and key scripts as the capture reads
// them, and the named views written in them.

#include <set>

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "tools/capture/frame_script.h"
#include "tools/capture/views.h"

namespace {

TEST(FrameList, ExpandsSortsAndMergesItems) {
    // In 1-10/4 the steps give 1, 5 and 9; the next would be 13, and the end of the range is not
    // added by itself. In the mixed list 60 and 90 each occur twice and come out once. 100000 is
    // the highest frame taken.
    struct Case {
        const char* text;
        std::vector<int> frames;
    } cases[] = {
        {"7", {7}},
        {"3-6", {3, 4, 5, 6}},
        {"1-10/4", {1, 5, 9}},
        {"90,60-90/10,1,60", {1, 60, 70, 80, 90}},
        {"100000", {100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> frames;
        std::string error;
        ASSERT_TRUE(ParseFrameList(c.text, &frames, &error)) << error;
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(KeyScript, HoldsEveryKeyOfEveryRangeCoveringTheFrame) {
    std::vector<KeyRange> ranges;
    std::string error;
    // Key names are read in any case, and letters come out as the codes of their capitals.
    ASSERT_TRUE(ParseKeyScript("1-3:Left,3:up+Z,5-6:DOWN+a+Right", &ranges, &error)) << error;
    struct Case {
        int frame;
        std::set<int> keys;
    } cases[] = {
        {1, {VK_LEFT}}, {3, {VK_LEFT, VK_UP, 'Z'}}, {4, {}}, {6, {VK_DOWN, 'A', VK_RIGHT}}, {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        std::vector<int> held = KeysHeldIn(ranges, c.frame);
        // Compared as sets, so the order of the held keys does not matter.
        EXPECT_EQ(std::set<int>(held.begin(), held.end()), c.keys);
    }
    // An empty script is valid. The vector still holds the earlier ranges, and Left covers frame
    // 1, so the parser has to replace the contents and not add to them.
    ASSERT_TRUE(ParseKeyScript("", &ranges, &error));
    EXPECT_TRUE(KeysHeldIn(ranges, 1).empty());
}

TEST(NamedViews, AreWellFormedAndNamedApart) {
    std::set<std::string> names, files;
    for (const NamedView& view : NamedViews()) {
        SCOPED_TRACE(view.name);
        EXPECT_TRUE(names.insert(view.name).second) << "two views of that name";
        // Compares addresses, so both functions must refer to the same stored list and not to
        // copies.
        EXPECT_EQ(FindView(view.name), &view);
        std::vector<KeyRange> ranges;
        std::vector<int> frames;
        std::string error;
        EXPECT_TRUE(ParseKeyScript(view.keys, &ranges, &error)) << error;
        ASSERT_TRUE(ParseFrameList(view.frames, &frames, &error)) << error;
        ASSERT_FALSE(frames.empty());
        for (int frame : frames) {
            // The set spans all the views, so two different views may not share a file name
            // either.
            EXPECT_TRUE(files.insert(ViewFileName(view, frame, (int)frames.size())).second);
        }
    }
    EXPECT_EQ(FindView("all"), nullptr); // the option's word for every view
    // A view with one frame gets its bare name; with more, the four-digit frame number is added.
    EXPECT_EQ(ViewFileName(*FindView("start"), 1, 1), "start.png");
    EXPECT_EQ(ViewFileName(*FindView("flight"), 60, 4), "flight-0060.png");
    EXPECT_EQ(FrameFileName(7), "frame-0007.png");
}

} // namespace

// frame_script.cpp -- parsing of frame lists and key scripts.

#include "tools/capture/frame_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/keys.h"

namespace {

// Turns the text of frame lists and key scripts into numbers and key codes, and answers which keys
// a frame holds. Both parsers cut the text at commas with Split and read frame numbers through
// ParseRange, which leaves digits and limits to ParseCount. The first bad item ends the parse with
// a message set through Fail, and the output vector then still holds what earlier items added.
struct KeyName {
    const char* name;
    int key;
};

const KeyName kKeyNames[] = {{"left", VK_LEFT}, {"right", VK_RIGHT}, {"up", VK_UP},
                             {"down", VK_DOWN}, {"z", 'Z'},          {"a", 'A'}};

// The parts of text between the separator, empty ones included.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = text.find(separator, start);
        // On the last part end is npos, and npos - start is at least as long as the rest, so
        // substr runs to the end of the text. "1," gives "1" and an empty part, which the callers
        // then reject.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// A whole decimal number from 1 to kLastScriptFrame.
bool ParseCount(const std::string& text, int* value) {
    // Six digits at most keep atoi within an int: "100001" passes here and fails the range test
    // below, while signs and spaces already fail as non-digits.
    if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit((unsigned char)c);
        })) {
        return false;
    }
    *value = std::atoi(text.c_str());
    return *value >= 1 && *value <= kLastScriptFrame;
}

// "N" or "A-B" with A <= B.
bool ParseRange(const std::string& text, int* first, int* last) {
    std::string::size_type dash = text.find('-');
    if (dash == std::string::npos) {
        // The comma expression copies first into last and yields true, so "45" becomes 45 to 45; a
        // failed count skips the copy.
        return ParseCount(text, first) && ((*last = *first), true);
    }
    return ParseCount(text.substr(0, dash), first) && ParseCount(text.substr(dash + 1), last) &&
           *first <= *last;
}

bool Fail(std::string* error, const std::string& message) {
    *error = message;
    return false;
}

} // namespace

bool ParseFrameList(const std::string& text, std::vector<int>* frames, std::string* error) {
    frames->clear();
    for (const std::string& item : Split(text, ',')) {
        std::string range = item;
        int step = 1;
        std::string::size_type slash = item.find('/');
        if (slash != std::string::npos) {
            range = item.substr(0, slash);
            if (!ParseCount(item.substr(slash + 1), &step)) {
                return Fail(error, "bad step in frame item \"" + item + "\"");
            }
        }
        int first, last;
        if (!ParseRange(range, &first, &last)) {
            return Fail(error, "bad frame item \"" + item +
                                   "\" (want N, A-B or A-B/S with 1 <= A <= B <= " +
                                   std::to_string(kLastScriptFrame) + ")");
        }
        // "1-10/4" adds 1, 5 and 9: the end of the range is written only when a step lands on it.
        for (int frame = first; frame <= last; frame += step) {
            frames->push_back(frame);
        }
    }
    std::sort(frames->begin(), frames->end());
    // unique drops only equal neighbours, so the sort has to come first: "5,1-3,2" ends as 1, 2,
    // 3, 5.
    frames->erase(std::unique(frames->begin(), frames->end()), frames->end());
    return true;
}

bool ParseKeyScript(const std::string& text, std::vector<KeyRange>* ranges, std::string* error) {
    ranges->clear();
    if (text.empty()) {
        return true;
    }
    for (const std::string& item : Split(text, ',')) {
        std::string::size_type colon = item.find(':');
        KeyRange range;
        if (colon == std::string::npos ||
            !ParseRange(item.substr(0, colon), &range.first, &range.last)) {
            return Fail(error,
                        "bad key item \"" + item + "\" (want RANGE:KEY+KEY, e.g. 1-45:Right)");
        }
        // Each name is a copy because it is lower-cased in place before the lookup. "1-5:" gives
        // one empty name, which is refused as an unknown key.
        for (std::string name : Split(item.substr(colon + 1), '+')) {
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char c) { return (char)std::tolower((unsigned char)c); });
            auto known = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                      [&](const KeyName& key) { return name == key.name; });
            if (known == std::end(kKeyNames)) {
                return Fail(error, "unknown key \"" + name + "\" in \"" + item +
                                       "\" (keys: Left, Right, Up, Down, Z, A)");
            }
            range.keys.push_back(known->key);
        }
        ranges->push_back(range);
    }
    return true;
}

std::vector<int> KeysHeldIn(const std::vector<KeyRange>& ranges, int frame) {
    std::vector<int> held;
    for (const KeyRange& range : ranges) {
        if (frame >= range.first && frame <= range.last) {
            // A key named by two overlapping ranges appears twice in the result.
            held.insert(held.end(), range.keys.begin(), range.keys.end());
        }
    }
    return held;
}

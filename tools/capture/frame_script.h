// frame_script.h -- the capture's script in text form: which frames to write
// ("45,90", "1-120/4") and which keys are held in which frames
// ("1-45:Right,46-90:Up+A").
#pragma once

#include <string>
#include <vector>

// Keys held through a range of frames.
struct KeyRange {
    int first, last;       // frames, counted from 1
    std::vector<int> keys; // virtual-key codes held in every frame of the range
};

// The highest frame a script may name.
const int kLastScriptFrame = 100000;

// Parses a frame list: items "N", "A-B" or "A-B/S" (every S-th from A) joined
// by commas. The frames come back sorted, each once. False with a message in
// *error when the text is not such a list.
bool ParseFrameList(const std::string& text, std::vector<int>* frames, std::string* error);
// Parses a key script: items "RANGE:KEY+KEY..." joined by commas, where
// RANGE is "N" or "A-B" and the keys are Left, Right, Up, Down, Z, A (in
// any case). An empty text holds no key in any frame.
bool ParseKeyScript(const std::string& text, std::vector<KeyRange>* ranges, std::string* error);
// The keys held in the frame: every key of every range that covers it.
std::vector<int> KeysHeldIn(const std::vector<KeyRange>& ranges, int frame);

// views.h -- the named views: key scripts and frames that show what the
// scene is, shared by the capture tool and the picture tests.
#pragma once

#include <string>
#include <vector>

struct NamedView {
    const char* name;
    const char* description;
    const char* keys;   // a key script, see frame_script.h
    const char* frames; // a frame list, see frame_script.h
};

// Every named view, in the order they are listed and captured.
const std::vector<NamedView>& NamedViews();
// The view with that name, or null.
const NamedView* FindView(const std::string& name);
// The file a view's frame is written to: "<view>.png" for a view of one
// frame, "<view>-NNNN.png" for each frame of a longer one (frameCount 0:
// always numbered).
std::string ViewFileName(const NamedView& view, int frame, int frameCount);
// The file a frame of an unnamed capture is written to: "frame-NNNN.png".
std::string FrameFileName(int frame);

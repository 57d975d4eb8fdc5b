// views.cpp -- the named views. The eye starts at (0, 0.5, 10) looking
// along -Z; a held key turns or tilts 2 degrees or moves 0.4 per frame.

#include "tools/capture/views.h"

#include <cstdio>

const std::vector<NamedView>& NamedViews() {
    static const std::vector<NamedView> views = {
        {"start", "the first frame, no key held", "", "1"},
        {"start-90", "the start view after 90 frames: ring turned, sphere bobbed", "", "90"},
        // Turned to -46 degrees and tilted up: the rocket passes abeam, 7 away.
        {"rocket", "close beside the rocket and its flame", "1-22:Right,23-27:Z", "235"},
        // The same spot tilted down: the rocket's mirror image, writing reversed.
        {"mirror", "looking down into the mirror below the floor grid", "1-22:Right,23-30:A",
         "235"},
        // Turned to -48 degrees, towards the planet at (100, 4, -100).
        {"planet", "flown up to the turning fire planet", "1-21:Right,22-340:Up,341-344:Z", "344"},
        // Past the truncated cone, the spinning ring and the hourglass.
        {"flight", "a flight along the floor, past the cone, the ring and the hourglass",
         "1-30:Up+Right,31-150:Up,151-210:Up+Right,211-220:Up", "60,120,180,220"},
    };
    return views;
}

const NamedView* FindView(const std::string& name) {
    for (const NamedView& view : NamedViews()) {
        if (name == view.name) {
            return &view;
        }
    }
    return nullptr;
}

std::string ViewFileName(const NamedView& view, int frame, int frameCount) {
    if (frameCount == 1) {
        return std::string(view.name) + ".png";
    }
    char number[16];
    std::snprintf(number, sizeof number, "-%04d.png", frame);
    return view.name + std::string(number);
}

std::string FrameFileName(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", frame);
    return name;
}

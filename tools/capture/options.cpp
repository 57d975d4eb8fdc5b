// options.cpp -- the command line of veltmoor-capture.

#include "tools/capture/options.h"

#include <algorithm>

#include "tools/capture/views.h"

// Turns the command line into capture jobs, each with its keys, frames and file names.
// ParseOptions first walks the arguments and collects their values, then refuses combinations that
// do not fit together, and builds the jobs last. ViewJob expands a named view through the two
// script parsers, and an explicit frame list either replaces the frames of one view or makes a job
// of its own. Help and the view list return success before any job is built, so a caller has to
// look at those flags before the jobs.
const char kUsage[] =
    "usage: veltmoor-capture [--images DIR] [--out DIR] --view NAME...\n"
    "       veltmoor-capture [--images DIR] [--out DIR] --frames LIST [--keys SCRIPT]\n"
    "       veltmoor-capture [--images DIR] [--out DIR] --view NAME --frames LIST\n"
    "       veltmoor-capture --list\n"
    "\n"
    "Runs the scene headless at 1000 x 400 from its first frame and writes the\n"
    "chosen frames as PNG files.\n"
    "\n"
    "  --images DIR     folder holding rocket.bmp, fire.bmp, stars.bmp (default .)\n"
    "  --out DIR        folder for the pictures, made if missing (default .)\n"
    "  --view NAME      a named view, written to NAME.png (NAME-NNNN.png for a view\n"
    "                   of several frames); may be repeated; \"all\" for every view\n"
    "  --frames LIST    frames to write as frame-NNNN.png (as NAME-NNNN.png with one\n"
    "                   --view): N, A-B or A-B/S (every S-th), joined by commas,\n"
    "                   e.g. 30,60-90/10\n"
    "  --keys SCRIPT    keys held per frame range, e.g. 1-45:Right,46-90:Up+A\n"
    "                   (keys: Left, Right, Up, Down, Z, A)\n"
    "  --list           list the named views\n"
    "\n"
    "Only files this program wrote itself are ever replaced.\n";

namespace {

// The job of one named view.
CaptureJob ViewJob(const NamedView& view) {
    CaptureJob job;
    job.label = view.name;
    std::string error;
    // The scripts are constants in the table of views, so the parse results are not looked at
    // here. A new view needs scripts that both parsers accept.
    ParseKeyScript(view.keys, &job.keys, &error);
    ParseFrameList(view.frames, &job.frames, &error);
    for (int frame : job.frames) {
        // files[i] names the picture of frames[i], so both lists must grow in step. The frame
        // count picks the form: "rocket.png" for one frame, "flight-0060.png" and so on for four.
        job.files.push_back(ViewFileName(view, frame, (int)job.frames.size()));
    }
    return job;
}

} // namespace

bool ParseOptions(int argc, char** argv, CaptureOptions* options, std::string* error) {
    std::vector<std::string> views;
    std::string frames, keys;
    bool haveFrames = false, haveKeys = false;
    for (int i = 0; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        bool inlineValue = false;
        std::string::size_type equals = option.find('=');
        // Splits "--out=pics" at the first equals sign, so the value itself may contain others.
        if (option.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            inlineValue = true;
        }
        // Help ends the parse at once and leaves later arguments unread, but a bad argument before
        // it has already failed the call.
        if (option == "--help" || option == "-h") {
            options->help = true;
            return true;
        }
        if (option == "--list") {
            options->listViews = true;
            continue;
        }
        if (option != "--images" && option != "--out" && option != "--view" &&
            option != "--frames" && option != "--keys") {
            *error = "unknown option \"" + option + "\"";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                *error = option + " needs a value";
                return false;
            }
            // Advancing i consumes the value, so the loop does not read it again as an option.
            value = argv[++i];
        }
        if (option == "--images" || option == "--out") {
            if (value.empty()) {
                *error = option + " needs a folder";
                return false;
            }
            (option == "--images" ? options->imageFolder : options->outputFolder) = value;
        } else if (option == "--view") {
            views.push_back(value);
        } else if (option == "--frames") {
            // A repeated --frames or --keys replaces the earlier value, whereas each --view adds
            // one. The flag records that the option was given, so an empty list still reaches
            // ParseFrameList and is refused there.
            frames = value;
            haveFrames = true;
        } else {
            keys = value;
            haveKeys = true;
        }
    }
    if (options->listViews) {
        return true;
    }
    if (!views.empty() && haveKeys) {
        *error = "--view brings its own keys: leave out --keys";
        return false;
    }
    if (haveFrames && (views.size() > 1 || (views.size() == 1 && views[0] == "all"))) {
        *error = "--frames goes with one named --view at most";
        return false;
    }
    if (views.empty() && !haveFrames) {
        *error = "nothing to capture: give --view NAME or --frames LIST";
        return false;
    }
    std::vector<int> frameList;
    if (haveFrames && !ParseFrameList(frames, &frameList, error)) {
        return false;
    }
    for (const std::string& name : views) {
        if (name == "all") {
            for (const NamedView& view : NamedViews()) {
                options->jobs.push_back(ViewJob(view));
            }
        } else if (const NamedView* view = FindView(name)) {
            options->jobs.push_back(ViewJob(*view));
        } else {
            *error = "unknown view \"" + name + "\" (see --list)";
            return false;
        }
    }
    if (haveFrames) {
        // The frames asked for, of the one view (keys and names) or of none.
        CaptureJob job = views.empty() ? CaptureJob() : options->jobs.back();
        if (views.empty()) {
            job.label = "frames";
            if (!ParseKeyScript(keys, &job.keys, error)) {
                return false;
            }
        }
        job.frames = frameList;
        job.files.clear();
        for (int frame : frameList) {
            // The count of 0 forces a numbered name even for a single frame: "--view rocket
            // --frames 45" writes rocket-0045.png and leaves the name rocket.png to the plain
            // view. The label came from the table of views, so FindView finds it again.
            job.files.push_back(views.empty() ? FrameFileName(frame)
                                              : ViewFileName(*FindView(job.label), frame, 0));
        }
        options->jobs.assign(1, job);
        return true;
    }
    // A view named twice is captured once.
    std::vector<CaptureJob> unique;
    for (const CaptureJob& job : options->jobs) {
        // The first job with a label wins and the order is kept: "--view rocket --view all"
        // captures rocket first and does not repeat it later.
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const CaptureJob& seen) { return seen.label == job.label; })) {
            unique.push_back(job);
        }
    }
    options->jobs = unique;
    return true;
}

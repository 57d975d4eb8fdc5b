// capture_main.cpp -- veltmoor-capture: runs the scene headless with a
// scripted key sequence and writes chosen frames as PNG files. Every job
// (a named view, or the frames asked for) runs in a child process of its
// own, since the scene starts only once per process.

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/capture/folders.h"
#include "tools/capture/options.h"
#include "tools/capture/png_file.h"
#include "tools/capture/views.h"
#include "tools/capture/frame_image.h"
#include "tools/harness/frame_harness.h"

namespace {

const int kWidth = 1000;
const int kHeight = 400;

// Writes beside the target first, so a failed write leaves the old file.
bool WriteFrame(const std::string& path, const RgbImage& image, std::string* error) {
    const std::string partial = path + ".partial-" + std::to_string(getpid());
    if (!WritePng(partial, image, error)) {
        unlink(partial.c_str());
        return false;
    }
    if (rename(partial.c_str(), path.c_str()) != 0) {
        *error = "cannot write " + path;
        unlink(partial.c_str());
        return false;
    }
    return true;
}

// Runs in the child: the scene from its start, writing each chosen frame.
int RunJob(const CaptureJob& job, const CaptureOptions& options) {
    if (!StartHeadlessScene(options.imageFolder.c_str(), kWidth, kHeight)) {
        std::fprintf(stderr, "veltmoor-capture: %s: the scene could not be set up\n",
                     job.label.c_str());
        return 1;
    }
    const std::vector<KeyRange>& keys = job.keys;
    KeyScript script = [&keys](int frame) { return KeysHeldIn(keys, frame); };
    int done = 0;
    for (size_t i = 0; i < job.frames.size(); ++i) {
        RunFrames(done + 1, job.frames[i], script);
        done = job.frames[i];
        const std::string path = options.outputFolder + "/" + job.files[i];
        std::string error;
        if (!WriteFrame(path, ReadFrameImage(kWidth, kHeight), &error)) {
            std::fprintf(stderr, "veltmoor-capture: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    StopHeadlessScene();
    return 0;
}

// Forks the job and waits for it; its exit code.
int RunJobInChild(const CaptureJob& job, const CaptureOptions& options) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child < 0) {
        std::perror("veltmoor-capture: fork");
        return 1;
    }
    if (child == 0) {
        int code = RunJob(job, options);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(code);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        std::fprintf(stderr, "veltmoor-capture: %s: the capture stopped abnormally\n",
                     job.label.c_str());
        return 1;
    }
    return WEXITSTATUS(status);
}

} // namespace

int main(int argc, char** argv) {
    CaptureOptions options;
    std::string error;
    if (!ParseOptions(argc - 1, argv + 1, &options, &error)) {
        std::fprintf(stderr, "veltmoor-capture: %s\n(--help for usage)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.listViews) {
        for (const NamedView& view : NamedViews()) {
            std::printf("%-10s %s (keys \"%s\", frames %s)\n", view.name, view.description,
                        view.keys, view.frames);
        }
        return 0;
    }
    if (!CheckImageFolder(options.imageFolder, &error) ||
        !PrepareOutputFolder(options.outputFolder, &error)) {
        std::fprintf(stderr, "veltmoor-capture: %s\n", error.c_str());
        return 1;
    }
    for (const CaptureJob& job : options.jobs) {
        for (const std::string& file : job.files) {
            if (!MayWriteFile(options.outputFolder + "/" + file, &error)) {
                std::fprintf(stderr, "veltmoor-capture: %s\n", error.c_str());
                return 1;
            }
        }
    }
    for (const CaptureJob& job : options.jobs) {
        if (RunJobInChild(job, options) != 0) {
            return 1;
        }
    }
    return 0;
}

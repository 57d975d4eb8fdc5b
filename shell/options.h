// options.h -- the program-wide options record: what the command line asked
// for, filled by the program's entry (shell/entry.cpp) before WinMain
// runs. The defaults are the program's own constants, so a start without
// options is the plain run: a 1000 x 400 window at the screen's top-left
// corner, the driver's swap interval, no limit, nothing printed.
#pragma once

struct ProgramOptions {
    int width;           // client area asked for at start, in pixels
    int height;          //
    int fullscreen;      // 1: fullscreen from the start (F11 toggles it anyway)
    int vsync;           // -1: the driver's default; 0 off; 1 on
    long frameLimit;     // frames to draw before quitting; 0: no limit
    double secondsLimit; // seconds to run before quitting; 0: no limit
    int printFps;        // 1: every title readout also on standard output
    int printInfo;       // 1: the OpenGL strings and the buffers obtained
    int positioned;      // 1: --position gave the window's place
    int left;            // the window's outer top-left corner, screen
    int top;             // coordinates (0, 0 unless positioned)
};

extern ProgramOptions programOptions;

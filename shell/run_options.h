// run_options.h -- what the options of the options record do while the
// program runs: at start-up, in the loop and at its end. None of it runs
// for an option that was not given.
#pragma once

#include "platform/platform.h"

// After a successful start-up, as the options ask: a line on standard error
// when the window system ignores --position, the swap interval, fullscreen,
// and the --info lines on standard output (the OpenGL strings and buffers,
// the display system, the swap interval in force, the window's sizes).
void ApplyStartOptions();
// Borderless over the whole monitor, or back to the frame and place the
// window had (F11, and --fullscreen at start).
void ToggleFullscreen(HWND window);
// Counts one title readout (passes per second) for the run's summary.
void KeepReadout(double figure);
// 1 once --frames or --seconds has been reached; counts only while one is
// given (start: the counter reading taken before the loop).
int RunLimitReached(long framesDrawn, const LARGE_INTEGER& start, const LARGE_INTEGER& frequency);
// The one summary line on standard output at the end of a limited run.
void PrintRunSummary(long framesDrawn, const LARGE_INTEGER& start, const LARGE_INTEGER& frequency);

// run_options.h -- what the options of the options record do while the
// program runs: at start-up, in the loop and at its end. None of it runs
// for an option that was not given.
#pragma once

#include "platform/platform.h"

// After a successful start-up: the swap interval, fullscreen, and the
// OpenGL strings and buffers on standard output, as the options ask.
void ApplyStartOptions();
// Borderless over the whole monitor, or back to the frame and place the
// window had (F11, and --fullscreen at start).
void ToggleFullscreen(HWND window);
// Keeps one title readout for the run's summary.
void KeepReadout(double figure);
// 1 once --frames or --seconds has been reached; counts only while one is
// given (start: the counter reading taken before the loop).
int RunLimitReached(long framesDrawn, const LARGE_INTEGER& start, const LARGE_INTEGER& frequency);
// The one summary line on standard output at the end of a limited run.
void PrintRunSummary(long framesDrawn, const LARGE_INTEGER& start, const LARGE_INTEGER& frequency);

// run_options.h -- what the options of the options record do while the
// program runs: at start-up, in the loop and at its end. None of it runs
// for an option that was not given; without options the exit code is the
// quit request's.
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
// The one summary line on standard output at the end of a limited run;
// "cut short by SIGINT: " or "cut short by SIGTERM: " leads it when that
// signal ended the run before its limit.
void PrintRunSummary(long framesDrawn, const LARGE_INTEGER& start, const LARGE_INTEGER& frequency);
// The run's exit code, given the quit request's: 1 when the run's output
// could not be written (the first failed write ends the run), 128 and the
// signal's number for a limited run a signal cut short, else the quit code.
int RunExitCode(int quitCode);

// Where the run learns of a signal that asked the program to end: main()
// sets it to the host's EndingSignal before WinMain; null, none ever comes.
extern int (*runEndingSignal)();

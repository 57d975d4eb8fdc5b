// fake.h -- the scriptable platform port that tests link instead of a real one.
//
// It records every platform call in order, can make any one operation fail,
// queues messages, holds key states, drives the counter and captures message
// boxes. It makes no window and no OpenGL context.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct FakeMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// Back to the state of a fresh process: empty log and queue, nothing failing,
// no keys down, counter 0, frequency 1000, no hooks.
void FakeReset();
// Every call made so far, one entry each: the operation's name, then its
// arguments in the order passed, separated by single spaces. Numbers and
// flags are decimal, texts as passed, handles by name ("module", "window",
// "device", "context", "appicon", "logoicon", "programicon" (the module's icon
// resource 1), "arrow", "monitor"; "null" for none; a
// window procedure is "proc"); a structure gives its fields in order; pure
// out-arguments (the message record, the counter readings) are left out, e.g.
// "CreateWindowExA 3 OpenGL Window Class Veltmoor 7 0 0 1016 439 module".
// A window frame is 8 pixels wide, plus a 31-pixel caption on top.
// Messages the fake sends to the window procedure itself (WM_SIZE from
// creation, as our other ports do where Windows sends it from the first
// ShowWindow; WM_ACTIVATE from showing; the default handling's WM_SYSCOMMAND
// and WM_CLOSE) make no entry of their own. Showing the window also queues
// WM_SIZE with the client size, behind the messages already queued; the loop
// takes it like any other.
const std::vector<std::string>& FakeCalls();
// Adds an entry of the caller's own (a stub scene logs "SetupScene" etc.).
void FakeRecord(const std::string& entry);
// Stops or resumes the log (long benchmark runs poll keys millions of times).
void FakeSetRecording(bool on);
// Makes every later call of the named operation fail the way it reports
// failure (null, 0 or FALSE).
void FakeFail(const std::string& operation);
// Posts a message for the main window, behind those already posted.
void FakePost(UINT message, WPARAM wParam, LPARAM lParam);
// Queues a key message as the keyboard makes it (an input message, taken
// after posted messages and the quit request); a WM_KEYDOWN repeat (lParam
// bit 30) joins a repeat of the same key still waiting.
void FakeInput(UINT message, WPARAM wParam, LPARAM lParam);
void FakeSetKey(int virtualKey, bool down);
// Whether a window of ours has the keyboard (GetFocus answers the main
// window while it does). Showing the window and SetFocus give it; a fresh
// fake has it nowhere.
void FakeSetFocus(bool ours);
// Runs inside every MessageBoxA, standing for the user who dismisses it.
void FakeOnMessageBox(std::function<void()> hook);
void FakeSetCounter(std::int64_t count);
void FakeSetFrequency(std::int64_t frequency);
// Runs at the start of every PeekMessageA, with the number of the pass (from 1).
void FakeOnPeek(std::function<void(int pass)> hook);
// How many pixels of the client size the window reports in WM_SIZE (at
// creation and showing) per pixel asked for: 1 by default, 2 for a high-DPI
// screen whose drawable is twice the window size.
void FakeSetDrawableScale(int scale);
// What DefWindowProcA returns for a message it has no handling of (default 0).
void FakeSetDefaultResult(LRESULT result);
const std::vector<FakeMessageBox>& FakeMessageBoxes();
// What DisplaySystem() and DisplayPlacesWindows() answer (default "X11", false).
void FakeSetDisplaySystem(const std::string& name, bool placesWindows);
// The current window title.
std::string FakeTitle();

// fake.h -- the scriptable platform port that tests link instead of SDL.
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
    WindowHandle owner;
    std::string text;
    std::string caption;
    UINT type;
};

// Back to the state of a fresh process: empty log and queue, nothing failing,
// no keys down, counter 0, frequency 1000, no hooks.
void FakeReset();
// Every call made so far, one entry each: the operation's name, then its
// arguments in the order passed, separated by single spaces
// (e.g. "CreateWindowExA OpenGL Window Class Veltmoor 0 0 1000 400").
const std::vector<std::string>& FakeCalls();
// Adds an entry of the caller's own (a stub scene logs "SetupScene" etc.).
void FakeRecord(const std::string& entry);
// Makes every later call of the named operation fail the way it reports
// failure (null, 0 or FALSE).
void FakeFail(const std::string& operation);
// Queues a message for the main window, behind those already queued.
void FakePost(UINT message, WPARAM wParam, LPARAM lParam);
void FakeSetKey(int virtualKey, bool down);
void FakeSetCounter(std::int64_t count);
void FakeSetFrequency(std::int64_t frequency);
// Runs at the start of every PeekMessageA, with the number of the pass (from 1).
void FakeOnPeek(std::function<void(int pass)> hook);
// The client size the window reports in WM_SIZE when it is created
// (default: the size asked for; a high-DPI screen reports more).
void FakeSetDrawableScale(int scale);
const std::vector<FakeMessageBox>& FakeMessageBoxes();
// The current window title.
std::string FakeTitle();

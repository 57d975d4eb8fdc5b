// conformance.h -- what the conformance cases, their runner and the drivers
// share. The cases (cases.cpp) use only the platform headers, Ask() and
// CurrentContextBits(); each implementation links them with a driver:
// driver_fake.cpp acts on the fake port in-process, driver_stdio.cpp hands
// requests to an outside program (conformance_test.py) over standard output
// and input, tests/web/conformance_driver.cpp to the test driving the browser.
#pragma once

#include <string>

// Requests, one line each; key names are X keysym names ("a", "Right"), or
// "@" and a letter for the key in that letter's place on a US keyboard:
//   type KEY...        press and release each key in turn
//   press KEY          press and hold a key (the system's auto-repeat runs)
//   release KEY        let it go
//   hold KEY MS        press a key and let it go MS milliseconds later; the
//                      answer comes at once, while the key is held
//   burst N            N presses and releases of "x" as fast as they go
//   alt KEY            press and release a key while Alt is held
//   close              the window system asks our window to close
//   layout NAME        the keyboard layout ("us", "fr", "de", "ru")
//   focus elsewhere    another program's window takes the keyboard
//   focus back         our window has it again (and is restored if minimised)
//   minimise           the user minimises our window with the window manager
//   title TEXT         whether the window system shows our window titled TEXT
//   dismiss box        the next message box is dismissed by the user (OK),
//                      half a second after it shows
//   box dismissed      whether that has happened
//   wait MS            nothing, for MS milliseconds (the program reads no
//                      messages meanwhile)
// Returns once the driver has done it; false when it cannot (the case is
// then skipped) or when the answer is no.
bool Ask(const std::string& request);

struct Case {
    const char* name;
    // What Win32 does and the source: the documentation's words (quoted, with
    // the page's title), else what Wine 8 does, else what X11 window managers do.
    const char* win32;
    void (*run)();
};
extern const Case kCases[];
extern const int kCaseCount;

// Where one of our ports cannot do what a case pins, and why.
struct KnownDifference {
    const char* port;
    const char* caseName;
    const char* reason;
};
extern const KnownDifference kKnownDifferences[];
extern const int kKnownDifferenceCount;

// A case reports a failed expectation (the case goes on; it fails at the end).
void Expect(bool ok, const std::string& what);
// A case that cannot run here (the driver cannot do what it needs).
void Skip(const std::string& why);

// The buffers of the current OpenGL context, as OpenGL reports them.
struct ContextBits {
    int red, green, blue, alpha, depth;
};
// False where the implementation makes no OpenGL context (the fake).
bool CurrentContextBits(ContextBits* bits);

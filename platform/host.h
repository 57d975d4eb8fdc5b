// host.h -- what each system supplies around the window for the program's
// entry: where text for whoever started the program goes, how its users
// spell a request for help, and where the program's own folders lie. One
// set of files per system supplies these (platform/host_*.cpp on Linux and
// in the browser, platform/windows/ on Windows), chosen at link time like
// the port. The last part, about the window system, comes from the port
// itself where there is one (see there).
#pragma once

// Shows text for whoever started the program: on standard output, or on
// standard error when toError is set, or where a system has neither, as it
// can: a message box on Windows, which shows boxText instead (a shorter text
// made for a box; null: text).
void ShowCommandLineAnswer(const char* text, const char* boxText, bool toError);

// The system's own spellings of --help besides --help and -h ("/?" on
// Windows), each a whole argument; the list ends with a null.
extern const char* const kSystemHelpNames[];

// Where the program looks for its images beyond the working folder, as the
// usage says it ("its own folder or the installed data folder").
extern const char kImageFoldersText[];

// Before a run whose options print (--info, --fps, a summary): makes sure
// standard output reaches whoever started the program, where a system does
// not do that by itself.
void OpenRunOutput();

// Fills folders with the places to look for the program's files beyond the
// working folder, in order: the program's own folder, then the installed
// data folder where the system has one and it exists; returns how many (at
// most capacity). The texts live as long as the program. argv0 is main()'s
// argv[0], for systems that need it.
int FindImageFolders(const char* argv0, const char** folders, int capacity);

// ---- the window system, as --info and --position tell of it: supplied by
// the port on Linux and in the browser (platform/sdl/, platform/web/,
// platform/null/, platform/fake/), by platform/windows/ on Windows ----

// The display system the window is on ("X11", "Wayland", "Windows",
// "browser"); known once the window class is registered.
const char* DisplaySystem();
// Whether that system places windows itself, so that the position a program
// asks for at creation is not kept (Wayland, the browser).
bool DisplayPlacesWindows();

// host.h -- what each system supplies around the window for the program's
// entry: the process's standard streams and ending signals, where text for
// whoever started the program goes, how its users spell a request for help,
// and where the program's own folders lie. One set of files per system
// supplies these (platform/host_*.cpp on Linux and in the browser,
// platform/windows/ on Windows), chosen at link time like the port. The last
// part, about the window system, comes from the port itself where there is
// one (see there).
#pragma once

// Warning: the first call of main(), before anything opens a file. Opens
// standard input, output and error on the null device where they were
// closed, so no file or connection the program opens later takes their
// numbers; and from here to the end, SIGINT and SIGTERM (where the system
// has them) ask the program to end: they are kept for EndingSignal and the
// port acts on them (it closes the window).
void PrepareProcess();

// The signal that asked the program to end (SIGINT 2, SIGTERM 15; the first
// if more came), or 0 while none has.
int EndingSignal();

// Where a system has ending signals: a function the handler calls after
// keeping one, in the handler itself (so async-signal-safe calls only); null
// for none. A port sets it for what must happen at once (a message box's
// process is ended while the program waits for it).
void SetEndingSignalAction(void (*action)());

// Shows text for whoever started the program: on standard output, or on
// standard error when toError is set, or where a system has neither, as it
// can: a message box on Windows, which shows boxText instead (a shorter text
// made for a box; null: text). False when the text could not be written,
// after a line on standard error that says so where one can still be written.
bool ShowCommandLineAnswer(const char* text, const char* boxText, bool toError);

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

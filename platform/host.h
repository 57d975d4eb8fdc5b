// host.h -- what each system supplies around the window for the program's
// entry: where text for whoever started the program goes, and where the
// program's own folders lie. One set of files per system supplies these
// (platform/host_*.cpp on Linux and in the browser, platform/windows/ on
// Windows), chosen at link time like the port.
#pragma once

// Shows text for whoever started the program: on standard output, or on
// standard error when toError is set, or where a system has neither, as it
// can (a message box on Windows).
void ShowCommandLineAnswer(const char* text, bool toError);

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

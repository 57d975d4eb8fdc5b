// windows/host_process.cpp -- the process's edges on Windows. A handle the
// program opens never becomes a standard handle (only SetStdHandle changes
// those), and the C runtime keeps descriptors 0 to 2 for the standard
// streams even when the process was handed none, so nothing is taken in
// their place; a standard output that reaches nobody is found by
// OpenRunOutput. Windows sends a GUI program no SIGINT or SIGTERM (under
// Wine, a SIGTERM ends the process outright and a SIGINT does not reach a
// program without a console), so none is ever kept.

#include "platform/host.h"

void PrepareProcess() {}

int EndingSignal() {
    return 0;
}

void SetEndingSignalAction(void (*)()) {}

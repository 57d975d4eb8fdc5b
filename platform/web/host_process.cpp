// web/host_process.cpp -- the process's edges in the browser: the runtime's
// standard descriptors are always open (they reach the page's console), and
// nothing outside the page can send the program a signal, so there is
// nothing to prepare and no ending signal ever comes.

#include "platform/host.h"

void PrepareProcess() {}

int EndingSignal() {
    return 0;
}

void SetEndingSignalAction(void (*)()) {}

// host_process.cpp -- the process's edges on Linux (any port): standard
// descriptors that were closed at start are opened on the null device, and
// SIGINT and SIGTERM are caught from the first call of main() on and kept
// for the port, which turns them into closing the window.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/host.h"

// The first ending signal, and what the port does at once in the handler.
static volatile sig_atomic_t endingSignal;
static void (*volatile endingAction)();

// Keeps the first ending signal and runs the port's action. Async-signal-safe.
static void KeepEndingSignal(int number) {
    int savedErrno = errno;
    if (!endingSignal) {
        endingSignal = number;
    }
    void (*action)() = endingAction;
    if (action) {
        action();
    }
    errno = savedErrno;
}

// Opens the null device on each of descriptors 0, 1 and 2 that is closed,
// in order: open() takes the lowest free number, which is then the closed
// one. Without this, the display connection could take standard output's
// number and the program's lines would be written into it.
static void OpenClosedStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        }
    }
}

// Catches a signal, unless whoever started us had it ignored (a shell does
// that to SIGINT for a job in the background): it stays ignored.
static void CatchEndingSignal(int number) {
    struct sigaction inherited;
    if (sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction ending = {};
    ending.sa_handler = KeepEndingSignal;
    sigemptyset(&ending.sa_mask);
    sigaddset(&ending.sa_mask, SIGINT);
    sigaddset(&ending.sa_mask, SIGTERM);
    ending.sa_flags = SA_RESTART;
    sigaction(number, &ending, nullptr);
}

void PrepareProcess() {
    OpenClosedStandardDescriptors();
    CatchEndingSignal(SIGINT);
    CatchEndingSignal(SIGTERM);
}

int EndingSignal() {
    return endingSignal;
}

void SetEndingSignalAction(void (*action)()) {
    endingAction = action;
}

// run_tool.cpp -- fork and exec of the capture program with its output on
// a pipe.

#include "tests/visual/run_tool.h"

#include <sys/wait.h>
#include <unistd.h>

// Forks a child whose standard output and standard error both feed one pipe, drains that pipe to
// its end, then reaps the child. A failed pipe or fork, or a child ended by a signal, leaves
// exitCode at -1; a failed exec gives 127.
ToolRun RunCapture(const std::vector<std::string>& arguments) {
    ToolRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return run;
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(VELTMOOR_CAPTURE));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(VELTMOOR_CAPTURE, argv.data());
        _exit(127);
    }
    // While the parent still held this write end, read would never report end of file and the loop
    // would hang.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, (size_t)count);
    }
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

// A child process for the tests that kill the program mid-save: it runs a
// body that reports through a pipe and never returns (it ends with _exit or
// is killed); the parent keeps the pipe's reading end.
#pragma once

#include <sys/types.h>
#include <unistd.h>

namespace zdtest
{

struct sReportingChild {
    // -1 when the pipe or the fork failed.
    pid_t pid = -1;
    int reportFd = -1;
};

template <typename tBody> sReportingChild startReportingChild(tBody body)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        body(pipeEnds[1]);
        ::_exit(5);
    }
    ::close(pipeEnds[1]);
    if (pid < 0) {
        ::close(pipeEnds[0]);
        return {};
    }
    return {pid, pipeEnds[0]};
}

} // namespace zdtest

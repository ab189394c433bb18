// A child process for the tests that kill the program mid-save: it runs a
// body that reports through a pipe and never returns (it ends with _exit or
// is killed); the parent keeps the pipe's reading end.
#pragma once

#include <sys/types.h>
#include <unistd.h>
#include <vector>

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

// Every whole record of this kind the child sent before its end closed.
template <typename tRecord> std::vector<tRecord> readAllReports(int fd)
{
    std::vector<tRecord> records;
    tRecord record{};
    while (::read(fd, &record, sizeof record) == static_cast<ssize_t>(sizeof record))
        records.push_back(record);
    return records;
}

} // namespace zdtest

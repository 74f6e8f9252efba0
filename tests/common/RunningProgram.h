#pragma once
// An outside program that runs beside the test (snmptrapd, snmpd, the stand-in program, the
// console), started without a shell like RunProgram's. Ended and reaped in every case: killed
// when this goes while it still runs.

#include "common/ProgramRun.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/types.h>
#include <vector>

namespace testcommon {

class RunningProgram {
public:
    // Its standard output and error go to the files named (made anew), or stay the test's own
    // where a name is empty. The options' timeout bounds Stop's wait.
    explicit RunningProgram(const std::vector<std::string>& arguments, const ProgramOptions& options = {},
                            const std::filesystem::path& output = {}, const std::filesystem::path& errors = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Sends the signal and waits for its end (killed when the timeout passes first); the exit
    // status, -1 when it did not exit normally.
    int Stop(int signal = SIGTERM);
    // The exit status once it ended by itself within the time; -1 when it did not (it goes on
    // running) or did not exit normally.
    int WaitEnded(std::chrono::milliseconds timeout);

private:
    pid_t m_pid = -1;
    int m_ended = -1;  // becomes readable when it ends
    std::chrono::milliseconds m_timeout;
};

}  // namespace testcommon

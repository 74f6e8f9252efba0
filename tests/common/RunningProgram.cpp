/*
 * Starts a program with chosen streams and tracks it through two members: m_pid, positive only
 * while the child is unreaped, and m_ended, the descriptor polled for its end. Stop and WaitEnded
 * reap the child and reset m_pid, so neither they nor the destructor signal or reap it twice.
 */
#include "common/RunningProgram.h"

#include "common/ProgramSpawn.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testcommon {

namespace {

// A new file for a stream, or -1 to leave the stream the test's.
int FileFor(const std::filesystem::path& file)
{
    return file.empty() ? -1 : ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& arguments, const ProgramOptions& options,
                               const std::filesystem::path& output, const std::filesystem::path& errors)
    : m_timeout(options.timeout)
{
    const ChildStreams streams{InputHolding(options.input), FileFor(output), FileFor(errors)};
    if (streams.input >= 0 && (output.empty() || streams.output >= 0) && (errors.empty() || streams.errors >= 0))
        m_pid = SpawnProgram(arguments, EnvironmentWith(options.environment), streams, false);
    // The child has its own copies by now; ours are closed whether or not the spawn succeeded.
    for (const int stream : {streams.input, streams.output, streams.errors}) {
        if (stream >= 0)
            ::close(stream);
    }
    if (m_pid > 0)
        m_ended = ProcessDescriptor(m_pid);
}

RunningProgram::~RunningProgram()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Reap(m_pid);
    }
    if (m_ended >= 0)
        ::close(m_ended);
}

int RunningProgram::Stop(int signal)
{
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, signal);
    const int status = WaitEnded(m_timeout);
    // A positive m_pid means the wait ran out. A status of -1 alone would not tell, since a child
    // ended by a signal gives it too.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Reap(m_pid);
        m_pid = -1;
    }
    return status;
}

int RunningProgram::WaitEnded(std::chrono::milliseconds timeout)
{
    // poll skips a negative descriptor, so without m_ended this waits out the time and returns -1.
    pollfd ended{m_ended, POLLIN, 0};
    if (m_pid <= 0 || ::poll(&ended, 1, static_cast<int>(timeout.count())) != 1)
        return -1;
    const int status = Reap(m_pid);
    m_pid = -1;
    return status;
}

}  // namespace testcommon

#include "common/ProgramRun.h"

#include "common/ProgramSpawn.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testcommon {

namespace {

using Clock = std::chrono::steady_clock;

enum class Read { Some, Nothing, End };

Read ReadSome(int fd, std::string& text)
{
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        return Read::Some;
    }
    return got < 0 && (errno == EINTR || errno == EAGAIN) ? Read::Nothing : Read::End;
}

void ReadPending(int fd, std::string& text)
{
    int pending = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &pending) != 0)
        return;
    const std::size_t end = text.size() + static_cast<std::size_t>(pending);
    while (text.size() < end && ReadSome(fd, text) == Read::Some) {
    }
}

// The output and errors of a started child until it ends or its time is up.
class Collector {
public:
    Collector(pid_t child, int output, int errors)
        : m_streams{{output, POLLIN, 0}, {errors, POLLIN, 0}, {ProcessDescriptor(child), POLLIN, 0}}
    {
        ::fcntl(output, F_SETFL, O_NONBLOCK);
        ::fcntl(errors, F_SETFL, O_NONBLOCK);
    }
    ~Collector()
    {
        for (pollfd& stream : m_streams) {
            if (stream.fd >= 0)
                ::close(stream.fd);
        }
    }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // False when the time ran out first.
    bool Collect(ProgramRun& run, Clock::time_point deadline)
    {
        std::string* texts[] = {&run.output, &run.errors};
        while (!NothingToWatch()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            if (::poll(m_streams, 3, static_cast<int>(left.count())) < 0 && errno != EINTR)
                return true;
            for (int n = 0; n < 2; ++n) {
                if (m_streams[n].revents != 0 && ReadSome(m_streams[n].fd, *texts[n]) == Read::End)
                    Close(m_streams[n]);
            }
            // Ended: all it wrote is in the pipes now. Whatever it left running may hold them open
            // and go on writing, so only that much is read.
            if (m_streams[2].revents != 0) {
                for (int n = 0; n < 2; ++n)
                    ReadPending(m_streams[n].fd, *texts[n]);
                return true;
            }
        }
        return true;
    }

private:
    // Without a process descriptor its end shows only as the end of its streams.
    bool NothingToWatch() const { return m_streams[2].fd < 0 && m_streams[0].fd < 0 && m_streams[1].fd < 0; }

    static void Close(pollfd& stream)
    {
        ::close(stream.fd);
        stream.fd = -1;
    }

    pollfd m_streams[3];
};

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, const ProgramOptions& options)
{
    ProgramRun run;
    const int input = InputHolding(options.input);
    if (input < 0) {
        run.errors = "the input does not fit in a pipe";
        return run;
    }
    int output[2] = {-1, -1};
    int errors[2] = {-1, -1};
    const bool piped = ::pipe2(output, O_CLOEXEC) == 0 && ::pipe2(errors, O_CLOEXEC) == 0;
    const pid_t child =
        piped ? SpawnProgram(arguments, EnvironmentWith(options.environment), {input, output[1], errors[1]}, true) : -1;
    for (const int childEnd : {input, output[1], errors[1]}) {
        if (childEnd >= 0)
            ::close(childEnd);
    }
    Collector collector(child, output[0], errors[0]);
    if (child < 0)
        return run;
    run.started = true;
    run.timedOut = !collector.Collect(run, Clock::now() + options.timeout);
    // The program and whatever it started and left running in its group end here; it stays a
    // zombie until reaped, so the group's number is still its own.
    ::kill(-child, SIGKILL);
    const int status = Reap(child);
    run.status = run.timedOut ? -1 : status;
    return run;
}

bool ToolPresent(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (std::filesystem::is_regular_file(candidate) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace testcommon

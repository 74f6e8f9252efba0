/*
 * Starts a child program with chosen arguments, environment and standard streams, and tells when
 * and how it ended. A caller prepares the environment and the input descriptor first, passes both
 * to the spawn, and closes its own copies of the child's ends afterwards. Waiting for the end
 * through a process descriptor leaves the child unreaped, so its exit status must still be
 * collected with Reap. Failures come back as -1 or false, not as exceptions.
 */
#include "common/ProgramSpawn.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testcommon {

namespace {

// An entry without '=' is returned whole, because find then gives npos; that is how a bare "NAME"
// works as a removal.
std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// The pointers lead into the strings of `texts`, which must outlive the result and stay
// unmodified. The closing null marks the end of the array for the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// With A=0, B=2 and C=3 in the environment, the changes {"A=1", "B"} give A=1 and C=3: both names
// count as changed, but only the entry with '=' is added.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes)
{
    std::set<std::string> changed;
    std::vector<std::string> entries;
    for (const std::string& change : changes) {
        changed.insert(NameOf(change));
        if (change.find('=') != std::string::npos)
            entries.push_back(change);
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!changed.contains(NameOf(*entry)))
            entries.emplace_back(*entry);
    }
    return entries;
}

pid_t SpawnProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const ChildStreams& streams, bool ownGroup)
{
    if (arguments.empty())
        return -1;
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = environment;
    const std::vector<char*> argv = Pointers(argumentTexts);
    const std::vector<char*> envp = Pointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int targets[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    const int sources[] = {streams.input, streams.output, streams.errors};
    // A negative source leaves that stream as the test's own. These copies must come before the
    // closing of descriptors from 3 up, which would take the sources away.
    for (int n = 0; n < 3; ++n) {
        if (sources[n] >= 0)
            posix_spawn_file_actions_adddup2(&actions, sources[n], targets[n]);
    }
    // Sockets and files the test holds stay with the test, so that a child never keeps one open.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // Signals the test ignores or blocks are the program's defaults again.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 means a new group numbered as the child's own pid, so a kill of -child reaches
        // its descendants there too.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);

    pid_t child = -1;
    const int failed = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? child : -1;
}

int InputHolding(const std::string& text)
{
    if (text.empty())
        return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    // Only our end is non-blocking: a text that does not fit fails instead of waiting for a reader.
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    if (static_cast<long>(text.size()) > ::fcntl(ends[1], F_GETPIPE_SZ))
        ::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(text.size()));
    // The pipe holds the whole text before any reader exists; a short write means it did not fit.
    // Closing the write end lets the reader see the end of input.
    const ssize_t written = ::write(ends[1], text.data(), text.size());
    ::close(ends[1]);
    if (written != static_cast<ssize_t>(text.size())) {
        ::close(ends[0]);
        return -1;
    }
    return ends[0];
}

int ProcessDescriptor(pid_t process)
{
    // Called directly: this C library's header declares the wrapper without C linkage.
    return static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
}

bool ProcessEnds(pid_t process, std::chrono::milliseconds timeout)
{
    const int descriptor = ProcessDescriptor(process);
    // A process that no longer exists counts as ended; any other failure does not.
    if (descriptor < 0)
        return errno == ESRCH;
    pollfd ended{descriptor, POLLIN, 0};
    const bool gone = ::poll(&ended, 1, static_cast<int>(timeout.count())) == 1;
    ::close(descriptor);
    return gone;
}

int ExitStatusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

int Reap(pid_t child)
{
    int status = 0;
    // A signal may interrupt the wait, which is then simply repeated.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return ExitStatusOf(status);
}

}  // namespace testcommon

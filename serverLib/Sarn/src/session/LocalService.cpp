/*
 * Runs the local sensor service as a child process and tracks it by its process id. start prepares
 * the logs folder, makes a named event, spawns the program with that event's name and waits until
 * the service signals it, ends or runs out of time. pid_ is the shared state: a positive value
 * means a child still to be reaped, and -1 means there is none. stop asks the child to leave,
 * forces it after a grace period and reaps it, and a failed start uses the same path.
 */
#include "session/LocalService.h"

#include "platform/sync/NamedEvent.h"
#include "support/Log.h"

#include <Sarn/OwnLogFile.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sarn::detail {

namespace {

constexpr std::uint32_t WAIT_SIGNALLED = 0x00000000;
constexpr std::uint32_t WAIT_TIMED_OUT = 0x00000102;

}  // namespace

bool LocalService::start(const std::string& basePath, const std::string& programPath, unsigned short port,
                         unsigned startTimeoutMs, SessionLog* sessionLog, std::string& errorText) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are made absolute because the child runs in the logs folder, where a relative
    // base path would point somewhere else.
    fs::path logsFolder = fs::absolute(fs::path(basePath) / "logs", ec);
    fs::create_directories(logsFolder, ec);
    fs::path firmware = fs::absolute(fs::path(basePath) / "firmware", ec);

    // The start-up event is ours alone: made exclusively, removed after the wait.
    platform::NamedEventOwner event;
    std::string eventName;
    unsigned stamp = static_cast<unsigned>(std::time(nullptr));
    // Tries successive names until one can be created: a stamp of 1000 gives "Tavrel1000", then
    // "Tavrel1001", for up to 64 attempts. An empty name after the loop means that none worked.
    for (int attempt = 0; attempt < 64; ++attempt) {
        eventName = "Tavrel" + std::to_string(stamp + static_cast<unsigned>(attempt));
        if (event.create(eventName))
            break;
        eventName.clear();
    }
    if (eventName.empty()) {
        errorText = systemErrorText(errno);
        return false;
    }

    // The service ends with this process, however it ends: it watches its owner.
    std::vector<std::string> args = {programPath, "/r", "/c", firmware.string(), "/e", eventName,
                                     "--owner", std::to_string(::getpid())};
    if (port != 37540) {
        args.push_back("--port");
        args.push_back(std::to_string(port));
    }
    // argv points into the strings of args, so args must not change from here until the spawn. The
    // closing null pointer marks the end of the list for posix_spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, logsFolder.c_str());
    // A service has no console: what it prints goes to its own log beside ours when that name
    // holds a regular file of the user's own (or none yet), else nowhere.
    const int serviceLog =
        openOwnLogFile((logsFolder / "brevind.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, S_IRUSR | S_IWUSR);
    if (serviceLog >= 0)
        posix_spawn_file_actions_adddup2(&actions, serviceLog, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // File actions run in the order they were added, so stderr has to be duplicated after stdout
    // has its final target.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 puts the child in a process group of its own, so a Ctrl-C typed at this program's
    // terminal is not delivered to it as well.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, programPath.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy of the descriptor by now, so this process gives up its own
    // whether or not the spawn worked.
    if (serviceLog >= 0)
        ::close(serviceLog);
    // posix_spawn returns the error number directly, so the text is made from rc and not from
    // errno.
    if (rc != 0) {
        errorText = systemErrorText(rc);
        return false;
    }
    pid_ = pid;

    log(sessionLog, LOG_INFO, 0xF0000000, "Waiting for brevind to startup");
    int exitStatus = 0;
    bool signalled = waitForStartUp(event, std::chrono::milliseconds(startTimeoutMs), &exitStatus);
    log(sessionLog, LOG_INFO, 0xF0000000, "Brevind wait returned %08x", signalled ? WAIT_SIGNALLED : WAIT_TIMED_OUT);
    if (!signalled) {
        // Must be read before stop(), which also leaves pid_ at -1; afterwards the two error texts
        // could not be told apart.
        const bool ended = pid_ <= 0;
        stop();
        errorText = ended ? "the service ended during its start-up (status " + std::to_string(exitStatus) + ")"
                          : "the service did not signal its start-up event";
        return false;
    }
    return true;
}

bool LocalService::waitForStartUp(platform::NamedEventOwner& event, std::chrono::milliseconds timeout,
                                  int* exitStatus) {
    // The event comes at once when the service listens; a service that cannot (its port
    // taken) ends instead, which is looked for between short waits.
    constexpr std::chrono::milliseconds EXIT_CHECK{50};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // With a timeout of 120 ms the event waits last at most 50, 50 and 20 ms, with a look at
        // the child after each.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (event.waitSignalled(std::min(left, EXIT_CHECK)))
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped here and its id may be reused, so pid_ is cleared to keep stop()
            // from signalling a stranger. The status is the exit code, or 128 plus the signal
            // number: a child ended by signal 9 gives 137.
            pid_ = -1;
            *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
    }
}

void LocalService::stop() {
    // Besides making a second call harmless, this keeps -1 away from kill, which would take it as
    // every process the user may signal.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    // Give it a moment to leave on its own, then make sure.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, which counts as gone. The loop
        // allows about two seconds, 100 rounds of 20 ms.
        if (r == pid_ || (r < 0 && errno == ECHILD)) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace sarn::detail

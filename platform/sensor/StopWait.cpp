#include "StopWait.h"

#include <cerrno>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brevind {

namespace {

// Without process descriptors (an old kernel, a sandbox) the owner is looked at this often.
constexpr int OWNER_CHECK_MS = 200;

bool ownerGone(pid_t owner) {
    return ::kill(owner, 0) != 0 && errno == ESRCH;
}

// A descriptor that turns readable when the owner ends; -1 without one (errno set).
int openOwner(pid_t owner) {
    return static_cast<int>(::syscall(SYS_pidfd_open, owner, 0));
}

}  // namespace

StopCause waitForStop(const sigset_t& stopSignals, pid_t owner) {
    const int signals = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    int ownerFd = -1;
    if (owner > 0) {
        ownerFd = openOwner(owner);
        if (ownerFd < 0 && errno == ESRCH) {
            ::close(signals);
            return StopCause::OwnerEnded;
        }
    }
    pollfd watched[2] = {{signals, POLLIN, 0}, {ownerFd, POLLIN, 0}};
    const int timeout = owner > 0 && ownerFd < 0 ? OWNER_CHECK_MS : -1;
    StopCause cause = StopCause::Signal;
    for (;;) {
        const int ready = ::poll(watched, ownerFd >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR)
            break;  // nothing left to wait with: stop as if told to
        if (ready > 0 && watched[0].revents != 0) {
            signalfd_siginfo info{};
            [[maybe_unused]] const ssize_t got = ::read(signals, &info, sizeof info);
            break;
        }
        if ((ready > 0 && ownerFd >= 0 && watched[1].revents != 0) || (ownerFd < 0 && owner > 0 && ownerGone(owner))) {
            cause = StopCause::OwnerEnded;
            break;
        }
    }
    if (ownerFd >= 0)
        ::close(ownerFd);
    ::close(signals);
    return cause;
}

}  // namespace brevind

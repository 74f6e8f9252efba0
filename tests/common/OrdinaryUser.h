#pragma once
// Runs a body as an ordinary user, so that a folder's rights hold for it as they do for a user
// of the console (root passes every permission check). As root the body runs in a forked child
// that has become nobody (65534); otherwise it runs in a forked child as it is. The child makes
// no threads and reports through its exit code only; the parent gets that code (-1 when the
// child did not exit).

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testcommon {

constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;
// The code AsOrdinaryUser gives when the child could not become the ordinary user.
constexpr int kNoOrdinaryUser = 98;

// The user id a file must have for the body to own it.
inline uid_t OrdinaryUserId()
{
    return ::geteuid() == 0 ? kOrdinaryUser : ::geteuid();
}

inline gid_t OrdinaryGroupId()
{
    return ::geteuid() == 0 ? kOrdinaryGroup : ::getegid();
}

inline int AsOrdinaryUser(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(kOrdinaryGroup, kOrdinaryGroup, kOrdinaryGroup) != 0
                || ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0))
            ::_exit(kNoOrdinaryUser);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace testcommon

#pragma once
// A body run as an ordinary user, for the cases root would pass through (a read-only folder):
// in a forked child that is the test's own user when that is not root; a root test's child
// gives `folder` (and what is in it) to the user nobody and becomes nobody. The body runs in a
// forked child of a possibly threaded program: it makes no threads and reports through its exit
// code only.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testcommon {

// The code AsOrdinaryUser gives when no ordinary user could reach the folder: the test skips.
constexpr int kNoOrdinaryUser = 98;

namespace detail {
constexpr uid_t kNobody = 65534;
}

inline int AsOrdinaryUser(const std::string& folder, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0) {
            std::error_code error;
            for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
                 !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
                if (::lchown(it->path().c_str(), detail::kNobody, detail::kNobody) != 0)
                    ::_exit(kNoOrdinaryUser);
            }
            if (error || ::chown(folder.c_str(), detail::kNobody, detail::kNobody) != 0
                || ::setgroups(0, nullptr) != 0 || ::setresgid(detail::kNobody, detail::kNobody, detail::kNobody) != 0
                || ::setresuid(detail::kNobody, detail::kNobody, detail::kNobody) != 0)
                ::_exit(kNoOrdinaryUser);
        }
        // Every folder on the way must let the user through.
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            ::_exit(kNoOrdinaryUser);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace testcommon

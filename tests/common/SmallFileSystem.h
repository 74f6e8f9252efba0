#pragma once
// A file system of a given size that a test can fill: a tmpfs mounted in a child process's own
// user and mount namespaces, so that no root is needed and nothing outside the child sees it.
// The child runs the body on the mounted folder and exits with the body's result; the parent
// gets that code. The body runs in a forked child of a threaded program: it makes no threads and
// reports through its exit code only.

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testcommon {

// The code InSmallFileSystem gives when this kernel allows no private mount: the test skips.
constexpr int kNoSmallFileSystem = 99;

namespace detail {
inline bool WriteText(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}
}  // namespace detail

// Runs body(folder) with folder an empty file system of `bytes` (rounded up to whole pages),
// mounted over `mountPoint` (an existing empty folder of the test's).
inline int InSmallFileSystem(const std::string& mountPoint, std::size_t bytes,
                             const std::function<int(const std::string& folder)>& body)
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            ::_exit(kNoSmallFileSystem);
        detail::WriteText("/proc/self/setgroups", "deny");
        if (!detail::WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n")
            || !detail::WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            ::_exit(kNoSmallFileSystem);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("none", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(kNoSmallFileSystem);
        ::_exit(body(mountPoint));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Fills the file system of folder until it refuses another byte (a file "filler" in it); false
// when it could not be made full.
inline bool FillFileSystem(const std::string& folder)
{
    const std::string path = folder + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    // The last partial page too.
    while (::write(fd, block, 1) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

}  // namespace testcommon

/*
 * Signals between processes through a FIFO whose path is derived from the event's name. The owner
 * creates it and waits for a byte to arrive; the signalling side opens the same path and writes
 * one. Each successful wait uses up one byte, so two signals sent before a wait satisfy two waits.
 */
#include "platform/sync/NamedEvent.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Both sides must see the same XDG_RUNTIME_DIR, or the same temporary directory when it is unset
// or empty, to meet at one path.
std::string namedEventPath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path dir = (runtime && *runtime) ? std::filesystem::path(runtime)
                                                      : std::filesystem::temp_directory_path();
    return (dir / (name + ".event")).string();
}

NamedEventOwner::~NamedEventOwner() { remove(); }

bool NamedEventOwner::create(const std::string& name) {
    remove();
    std::string path = namedEventPath(name);
    // Fails if the path already exists. path_ is still empty then, so remove() will not unlink a
    // file this object did not create.
    if (::mkfifo(path.c_str(), S_IRUSR | S_IWUSR) != 0)
        return false;
    path_ = path;
    // Opened non-blocking so the open does not wait for a writer.
    readFd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (readFd_ < 0) {
        // The clean-up may overwrite errno, and the caller should see why the open failed.
        int saved = errno;
        remove();
        errno = saved;
        return false;
    }
    return true;
}

bool NamedEventOwner::waitSignalled(std::chrono::milliseconds timeout) {
    if (readFd_ < 0)
        return false;
    // A fixed deadline keeps interrupted polls and empty wake-ups from extending the wait. A
    // timeout of zero returns false without looking at the FIFO.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{readFd_, POLLIN, 0};
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        char byte;
        ssize_t got = ::read(readFd_, &byte, 1);
        if (got == 1)
            return true;
        // A writer that closed without writing leaves POLLHUP: keep waiting for a real signal.
        if (got == 0)
            ::usleep(10000);
    }
}

// Can be called repeatedly: both members are reset, so create() and the destructor may call it in
// any state.
void NamedEventOwner::remove() {
    if (readFd_ >= 0) {
        ::close(readFd_);
        readFd_ = -1;
    }
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        path_.clear();
    }
}

bool signalNamedEvent(const std::string& name) {
    std::string path = namedEventPath(name);
    struct stat st {};
    // lstat does not follow links, so a symbolic link or a regular file at the path is refused.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))
        return false;
    // Without a reader a non-blocking open for writing fails at once, so signalling an event
    // nobody holds open returns false instead of hanging.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const char byte = 1;
    bool ok = ::write(fd, &byte, 1) == 1;
    ::close(fd);
    return ok;
}

}  // namespace platform

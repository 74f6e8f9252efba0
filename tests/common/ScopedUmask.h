#pragma once
// A umask of the test's choice until the scope ends (the process's one mask: no other thread of
// the test creates files meanwhile).

#include <sys/stat.h>

namespace testcommon {

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// The rights of the file at path (its permission bits), or ~0 when it cannot be read.
inline mode_t FileRights(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 ? (info.st_mode & 07777) : static_cast<mode_t>(~0u);
}

}  // namespace testcommon

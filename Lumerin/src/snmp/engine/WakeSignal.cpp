#include "engine/WakeSignal.h"

#include "engine/SnmpTypes.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

WakeSignal::WakeSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0)
        ThrowSnmp(SnmpExceptions::NoResources);
}

WakeSignal::~WakeSignal() { ::close(fd_); }

void WakeSignal::Signal() {
    const std::uint64_t one = 1;
    // Only fails when the counter is saturated, which leaves it readable anyway.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

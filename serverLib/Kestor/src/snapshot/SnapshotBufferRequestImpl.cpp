#include "snapshot/SnapshotBufferRequestImpl.h"

#include "snapshot/WorkingFiles.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <unistd.h>

namespace kestor {

namespace {

constexpr std::uint32_t STREAM_ENDED_NIBBLE = 2;

// 0, or the system error.
int writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

sarn::TriggerMode protocolTriggerMode(std::uint32_t triggerMode) {
    switch (triggerMode) {
    case 1:
        return sarn::RSSI;
    case 2:
        return sarn::CLASSIFIER;
    default:
        return sarn::NO_TRIGGER;
    }
}

SnapshotBufferRequestImpl::SnapshotBufferRequestImpl(SnapshotRequestNotification* handler,
                                                     std::filesystem::path file, const SnapshotBufferParams& params,
                                                     std::uint32_t centreKHz)
    : handler_(handler), path_(std::move(file)), archiveName_(path_.filename().string()) {
    triggerMode = protocolTriggerMode(params.triggerMode);
    snapParam = centreKHz;
    sweepUsecs = static_cast<std::uint32_t>(params.sweepUsecs);
    snapByte = static_cast<std::uint8_t>(params.referenceAmplitude);
    triggerValue = params.triggerValue;
    snapWord = static_cast<std::uint32_t>(params.triggerDelayUsecs);
}

SnapshotBufferRequestImpl::~SnapshotBufferRequestImpl() {
    std::lock_guard guard(lock_);
    closing_ = true;
    closeFile();
    if (created_ && !complete_)
        ::unlink(path_.c_str());
}

int SnapshotBufferRequestImpl::openFile() {
    // Without the lock: nothing reaches the request before its stream opens, and the capture
    // calls this holding its own lock, which a delivery takes after the request's.
    closeFile();
    // Only a file of its own goes: whatever else has the name stays, and the file is made
    // under another.
    if (created_ && !complete_)
        ::unlink(path_.c_str());
    created_ = false;
    std::filesystem::path made;
    fd_ = createFileUnderFreeName(path_.parent_path(), archiveName_, made);
    if (fd_ < 0)
        return errno != 0 ? errno : EIO;
    path_ = made;
    created_ = true;
    return 0;
}

void SnapshotBufferRequestImpl::closeFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool SnapshotBufferRequestImpl::writeStreamMsg(StreamMsg* message) {
    std::lock_guard guard(lock_);
    auto* piece = dynamic_cast<SnapshotBufferData*>(message);
    // Pieces after the last one, a failure or an abort have no file to go to.
    if (piece == nullptr || closing_ || done_ || fd_ < 0)
        return true;
    const std::size_t size = std::min<std::size_t>(piece->size, piece->bytes.size());
    const int error = writeAll(fd_, piece->bytes.data(), size);
    if (error != 0) {
        handler_->notify(nullptr, SNAPSHOT_WRITE_FAILED, static_cast<std::uint32_t>(error));
        return true;
    }
    if (piece->overflow == 0) {
        // Complete only once on the disk: the sync and the close can report what the file
        // system refused last.
        const int fd = std::exchange(fd_, -1);
        const int syncError = ::fsync(fd) != 0 ? errno : 0;
        const int finalError = ::close(fd) != 0 && syncError == 0 ? errno : syncError;
        if (finalError != 0) {
            handler_->notify(nullptr, SNAPSHOT_WRITE_FAILED, static_cast<std::uint32_t>(finalError));
            return true;
        }
        done_ = true;
        complete_ = true;
        handler_->notify(nullptr, SNAPSHOT_FILE_COMPLETE, 0);
    }
    return true;
}

void SnapshotBufferRequestImpl::notify(const SarnNotification* notification) {
    std::lock_guard guard(lock_);
    // A complete file is the capture's already; what its stream says afterwards changes nothing.
    if (complete_)
        return;
    closeFile();
    int code = SNAPSHOT_STREAM_NOTIFICATION;
    if (notification != nullptr && notification->code >> 28 == STREAM_ENDED_NIBBLE) {
        done_ = true;
        code = SNAPSHOT_STREAM_ENDED;
    }
    if (!closing_)
        handler_->notify(notification, code, 0);
    else if (created_ && !complete_)
        ::unlink(path_.c_str());
}

}  // namespace kestor

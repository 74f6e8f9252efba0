// Snapshot capture: the session keeps one capture handler (snapshot/) at a time.

#include "session/KestorImpl.h"

#include "snapshot/SnapshotBufferReqHandler.h"
#include "support/KestorLog.h"

#include <Sarn/TextConversion.h>

#include <filesystem>

#include <unistd.h>

// Keeps at most one snapshot handler for the session. A start while that handler runs returns the
// same object and leaves the new parameters and callback unused; a finished handler is deleted and
// replaced. Stopping deletes the handler too, so a pointer handed out earlier must not be used
// after it. The archive path is read from the handler, so it can be copied between start and stop
// but not later.
SnapshotBufferReqHandler* KestorImpl::startSnapshotBuffers(const SnapshotBufferParams* params,
                                                           NotificationCallback* callback) {
    if (snapshotHandler_ != nullptr) {
        if (snapshotHandler_->isRunning())
            return snapshotHandler_;
        delete snapshotHandler_;
        snapshotHandler_ = nullptr;
    }
    if (params == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "startSnapshotBuffers invoked without parameters.");
        return nullptr;
    }
    snapshotHandler_ = new SnapshotBufferReqHandler(this, sarn_, *params, callback);
    return snapshotHandler_;
}

void KestorImpl::stopSnapshotBuffers(bool deleteArchive) {
    if (snapshotHandler_ == nullptr)
        return;
    snapshotHandler_->stop(!deleteArchive);
    delete snapshotHandler_;
    snapshotHandler_ = nullptr;
}

int KestorImpl::cpySnapshotArchive(char16_t* out, int max) {
    if (snapshotHandler_ == nullptr || out == nullptr || max <= 0)
        return 0;
    const std::u16string path = sarn::detail::toU16(snapshotHandler_->archivePath().string());
    // A path is copied whole or not at all: 10 characters need a max of 11 or more.
    if (path.empty() || path.size() >= static_cast<std::size_t>(max))
        return 0;
    sarn::detail::copyToFixed(out, static_cast<std::size_t>(max), path);
    return static_cast<int>(path.size());
}

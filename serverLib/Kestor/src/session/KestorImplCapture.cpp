// Snapshot capture: the session keeps one capture handler (snapshot/) at a time.

#include "session/KestorImpl.h"

#include "snapshot/SnapshotBufferReqHandler.h"
#include "support/KestorLog.h"

#include <filesystem>

#include <unistd.h>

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
    snapshotHandler_->stop();
    const std::filesystem::path archive = snapshotHandler_->archivePath();
    if (deleteArchive && !archive.empty())
        ::unlink(archive.c_str());
    delete snapshotHandler_;
    snapshotHandler_ = nullptr;
}

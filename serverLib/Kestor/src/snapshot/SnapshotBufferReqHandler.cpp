#include "snapshot/SnapshotBufferReqHandler.h"

#include "snapshot/RequestContents.h"
#include "snapshot/SnapshotPlan.h"
#include "support/KestorLog.h"

#include <Sarn/TextConversion.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

using kestor::LOG_LEVEL_ERROR;
using kestor::LOG_LEVEL_WARNING;

namespace {

constexpr mode_t FOLDER_MODE = 0777;  // narrowed by the umask
// Names tried for the archive within one second before giving up.
constexpr int MAX_ARCHIVE_ATTEMPTS = 1000;
constexpr unsigned FIRST_TEXT_UNITS = 16 * 1024;

// The whole text of the session's sensor information, or nothing without a started sensor.
std::u16string sensorInfoText(Kestor* session) {
    return takeSensorInfoText(session != nullptr ? session->getSensorInfo() : nullptr, FIRST_TEXT_UNITS);
}

}  // namespace

SnapshotBufferReqHandler::SnapshotBufferReqHandler(Kestor* session, Sarn* sarn, const SnapshotBufferParams& params,
                                                   NotificationCallback* callback)
    : session_(session), sarn_(sarn), params_(params) {
    // The caller's folder text is read here only.
    params_.folder = nullptr;
    std::lock_guard guard(lock_);
    listeners_.addBack(callback);
    if (params.folder != nullptr)
        folder_ = sarn::detail::toUtf8(params.folder);

    // Frequencies from start up to stop: with start above stop there would be none.
    if (params_.startCenterKHz > params_.stopCenterKHz) {
        kestorLog(LOG_LEVEL_WARNING, "Snapshot capture refused: start %u kHz is above stop %u kHz.",
                  params_.startCenterKHz, params_.stopCenterKHz);
        fail(FAILED, 0);
        return;
    }
    if (!createFolder())
        return;
    progress_.fileTotal = params_.snapshotCount;
    createArchive();
    writeContents();
    startNext();
}

SnapshotBufferReqHandler::~SnapshotBufferReqHandler() { stop(true); }

bool SnapshotBufferReqHandler::createFolder() {
    if (::mkdir(folder_.c_str(), FOLDER_MODE) == 0 || errno == EEXIST)
        return true;
    const int error = errno;
    kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: cannot create folder %s: %s", folder_.c_str(), std::strerror(error));
    fail(FOLDER_FAILED, static_cast<std::uint32_t>(error));
    return false;
}

void SnapshotBufferReqHandler::createArchive() {
    const std::time_t now = std::time(nullptr);
    for (int attempt = 1; attempt <= MAX_ARCHIVE_ATTEMPTS; ++attempt) {
        const std::filesystem::path path = folder_ / kestor::archiveFileName(now, attempt);
        archive_ = kestor::ZipArchiveWriter::create(path, archiveError_);
        if (archive_ != nullptr) {
            archivePath_ = path;
            return;
        }
        if (archiveError_ != EEXIST)
            break;
    }
    kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: cannot create an archive in %s: %s", folder_.c_str(),
              std::strerror(archiveError_));
}

void SnapshotBufferReqHandler::writeContents() {
    // Under another name where the folder holds a file of this name already; the archive has
    // it under its own.
    const std::filesystem::path path = kestor::writeUtf16LeFile(
        folder_, kestor::REQUEST_CONTENTS_NAME, kestor::requestContentsText(params_, sensorInfoText(session_)));
    if (path.empty()) {
        const int error = errno != 0 ? errno : EIO;
        kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: cannot write %s in %s: %s", kestor::REQUEST_CONTENTS_NAME,
                  folder_.c_str(), std::strerror(error));
        fail(FILE_FAILED, static_cast<std::uint32_t>(error));
        return;
    }
    archiveFile(path, kestor::REQUEST_CONTENTS_NAME);
}

bool SnapshotBufferReqHandler::archiveFile(const std::filesystem::path& file, const std::string& name) {
    int error = archiveError_ != 0 ? archiveError_ : EIO;
    if (archive_ != nullptr)
        error = archive_->add(file, name);
    if (error != 0) {
        // The file stays where it is: the archive does not hold it.
        kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: cannot add %s to the archive: %s", file.c_str(),
                  std::strerror(error));
        fail(FILE_FAILED, static_cast<std::uint32_t>(error));
        return false;
    }
    ::unlink(file.c_str());
    return true;
}

void SnapshotBufferReqHandler::startNext() {
    if (!running_)
        return;
    {
        std::lock_guard streamGuard(streamLock_);
        if (stopping_)
            return;
    }
    if (requestsMade_ >= params_.snapshotCount) {
        const int error = archive_ != nullptr ? archive_->keep() : 0;
        if (error != 0) {
            kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: cannot complete the archive: %s", std::strerror(error));
            fail(FILE_FAILED, static_cast<std::uint32_t>(error));
            return;
        }
        running_ = false;
        report(ALL_DONE);
        return;
    }

    const std::uint32_t centreKHz = kestor::snapshotFrequencyKHz(params_, requestsMade_);
    ++requestsMade_;
    ++fileSequence_;
    current_ = std::make_unique<kestor::SnapshotBufferRequestImpl>(
        this, folder_ / kestor::snapshotFileName(centreKHz, fileSequence_), params_, centreKHz);
    const int error = current_->openFile();
    if (error != 0) {
        kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: cannot create %s: %s", current_->filePath().c_str(),
                  std::strerror(error));
        fail(FILE_FAILED, static_cast<std::uint32_t>(error));
        return;
    }
    SarnStream* stream = sarn_ != nullptr ? sarn_->createEventStream(current_.get()) : nullptr;
    if (stream == nullptr) {
        kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: no snapshot stream at %u kHz.", centreKHz);
        fail(FAILED, 0);
        return;
    }
    bool keep = false;
    {
        std::lock_guard streamGuard(streamLock_);
        keep = !stopping_;
        if (keep)
            stream_.open(stream);
    }
    // stop came while the stream opened; that can only be while the delivery thread runs this,
    // so there is no delivery to wait for.
    if (!keep)
        kestor::StreamHandle::close(stream);
}

void SnapshotBufferReqHandler::notify(const SarnNotification*, int code, std::uint32_t value) {
    std::lock_guard guard(lock_);
    if (!running_ || current_ == nullptr)
        return;
    switch (code) {
    case kestor::SNAPSHOT_FILE_COMPLETE: {
        closeCurrentStream();
        const std::filesystem::path file = current_->filePath();
        const std::string name = current_->archiveName();
        // The request is still inside its delivery: it goes with stop.
        finished_.push_back(std::move(current_));
        if (!archiveFile(file, name))
            return;
        ++progress_.filesDone;
        report(FILE_DONE);
        startNext();
        break;
    }
    case kestor::SNAPSHOT_NOTHING:
        break;
    case kestor::SNAPSHOT_WRITE_FAILED:
        closeCurrentStream();
        kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: cannot write %s: %s", current_->filePath().c_str(),
                  std::strerror(static_cast<int>(value)));
        fail(FILE_FAILED, value);
        break;
    default:
        closeCurrentStream();
        kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: the stream at %u kHz failed.", current_->snapParam);
        fail(FAILED, 0);
        break;
    }
}

void SnapshotBufferReqHandler::closeCurrentStream() {
    SarnStream* stream = nullptr;
    {
        std::lock_guard streamGuard(streamLock_);
        stream = stream_.take();
    }
    // Called from that stream's own delivery: close does not wait.
    kestor::StreamHandle::close(stream);
}

void SnapshotBufferReqHandler::fail(std::uint32_t status, std::uint32_t error) {
    running_ = false;
    // What was captured so far is kept only when the caller says so (stop).
    if (archive_ != nullptr) {
        const int finishError = archive_->finish();
        if (finishError != 0)
            kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: cannot complete the archive: %s", std::strerror(finishError));
    }
    progress_.errorCode = error;
    report(status);
}

void SnapshotBufferReqHandler::report(std::uint32_t status) {
    progress_.status = status;
    kestor::notifyListeners(listeners_, reinterpret_cast<std::uintptr_t>(&progress_), 0);
}

void SnapshotBufferReqHandler::stop(bool keepArchive) {
    SarnStream* stream = nullptr;
    {
        std::lock_guard streamGuard(streamLock_);
        stopping_ = true;
        stream = stream_.take();
    }
    // Before the capture's lock: a delivery in flight may be waiting for it.
    kestor::StreamHandle::close(stream);

    std::unique_ptr<kestor::SnapshotBufferRequestImpl> current;
    std::vector<std::unique_ptr<kestor::SnapshotBufferRequestImpl>> finished;
    {
        std::lock_guard guard(lock_);
        if (archive_ != nullptr && keepArchive) {
            const int error = archive_->keep();
            if (error != 0)
                kestorLog(LOG_LEVEL_ERROR, "Snapshot capture: the archive was not kept, nothing is at %s: %s",
                          archivePath_.c_str(), std::strerror(error));
        } else if (archive_ != nullptr) {
            archive_->discard();
        }
        archive_.reset();
        running_ = false;
        listeners_.clear();
        current = std::move(current_);
        finished.swap(finished_);
    }
    // Destroyed without the capture's lock: a request waits for its own lock, which a request
    // returning from its last delivery may still hold.
}

bool SnapshotBufferReqHandler::isRunning() const {
    std::lock_guard guard(lock_);
    return running_;
}

SnapShotCaptureInfo SnapshotBufferReqHandler::progress() const {
    std::lock_guard guard(lock_);
    return progress_;
}

std::filesystem::path SnapshotBufferReqHandler::archivePath() const {
    std::lock_guard guard(lock_);
    return archivePath_;
}

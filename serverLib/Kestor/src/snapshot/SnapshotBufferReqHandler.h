#pragma once
// A snapshot-buffer capture: one snapshot after the other at centre frequencies stepped
// through a range, each written into its own file, packed with a description of the request
// and the sensor into one ZIP archive named by the date and time. Progress goes to the
// caller's callback as a SnapShotCaptureInfo (status 1 per file, 2 when done; 4, 5, 6 on
// failure). The files are written into the caller's folder, which may hold files of the user's:
// a name already in use is never replaced, the file then goes under another free name and into
// the archive under its own.
//
// Construction, stop and destruction run on the caller's thread; the requests report on the
// delivery thread, where the next snapshot is started. Lock order: a request's lock, then the
// capture's lock, then the stream lock; a request's lock is never taken under the capture's
// (its file is opened before its stream, and requests are freed by stop without that lock).

#include "session/StreamHandle.h"
#include "snapshot/SnapshotBufferRequestImpl.h"
#include "snapshot/SnapshotRequestNotification.h"
#include "snapshot/ZipArchiveWriter.h"
#include "streams/ListenerList.h"

#include <Kestor/Kestor.h>
#include <Sarn/Sarn.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SnapshotBufferReqHandler final : public kestor::SnapshotRequestNotification {
public:
    // Capture status values.
    static constexpr std::uint32_t STARTED = 0;
    static constexpr std::uint32_t FILE_DONE = 1;
    static constexpr std::uint32_t ALL_DONE = 2;
    static constexpr std::uint32_t FAILED = 4;
    static constexpr std::uint32_t FILE_FAILED = 5;
    static constexpr std::uint32_t FOLDER_FAILED = 6;

    // Starts at once. session: asked for the sensor information; sarn: opens the streams (none
    // makes the capture fail with 4). The parameters are copied.
    SnapshotBufferReqHandler(Kestor* session, Sarn* sarn, const SnapshotBufferParams& params,
                             NotificationCallback* callback);
    ~SnapshotBufferReqHandler();
    SnapshotBufferReqHandler(const SnapshotBufferReqHandler&) = delete;
    SnapshotBufferReqHandler& operator=(const SnapshotBufferReqHandler&) = delete;

    void notify(const SarnNotification* notification, int code, std::uint32_t value) override;

    // Ends the capture: closes the current stream, keeps the archive with what it holds or
    // discards it, and drops the snapshots not taken (an unfinished file is deleted). The
    // archive is under its name only once whole: a kept archive that cannot be finished or put
    // in place leaves nothing there. Safe to call twice; nothing is reported after it.
    void stop(bool keepArchive);

    bool isRunning() const;
    SnapShotCaptureInfo progress() const;
    // The archive's name (under which it is once kept), or empty when none was begun.
    std::filesystem::path archivePath() const;

private:
    void startNext();
    // Ends the capture with a failure status and reports it.
    void fail(std::uint32_t status, std::uint32_t error);
    void report(std::uint32_t status);
    bool createFolder();
    void createArchive();
    void writeContents();
    // Adds the file to the archive and then deletes it; false, with status 5, when that failed.
    // Adds the file to the archive under the name given and deletes it.
    bool archiveFile(const std::filesystem::path& file, const std::string& name);
    void closeCurrentStream();

    mutable std::recursive_mutex lock_;  // notify -> startNext -> a failure report
    Kestor* session_;
    Sarn* sarn_;
    SnapshotBufferParams params_;
    std::filesystem::path folder_;
    std::filesystem::path archivePath_;
    std::unique_ptr<kestor::ZipArchiveWriter> archive_;
    int archiveError_ = 0;
    int fileSequence_ = 0;
    bool running_ = true;
    std::uint32_t requestsMade_ = 0;
    std::unique_ptr<kestor::SnapshotBufferRequestImpl> current_;
    // Finished requests, freed by stop without the capture's lock: the last one may still be
    // returning from its last delivery, holding its own lock.
    std::vector<std::unique_ptr<kestor::SnapshotBufferRequestImpl>> finished_;
    SnapShotCaptureInfo progress_;
    kestor::ListenerList listeners_;

    // Taken on its own so that stop can close the stream without the capture's lock, which
    // the delivery thread may be waiting for.
    std::mutex streamLock_;
    kestor::StreamHandle stream_;
    bool stopping_ = false;
};

#pragma once
// One snapshot of a capture: the protocol request for the buffer at one centre frequency and
// the file its pieces are written into. Messages and notifications arrive on the delivery
// thread under the request's lock; the request tells its capture under that lock.

#include "snapshot/SnapshotRequestNotification.h"

#include <Kestor/KestorParams.h>
#include <Sarn/Sarn.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace kestor {

class SnapshotBufferRequestImpl final : public SnapshotBufferRequest {
public:
    SnapshotBufferRequestImpl(SnapshotRequestNotification* handler, std::filesystem::path file,
                              const SnapshotBufferParams& params, std::uint32_t centreKHz);
    // Aborts: an open file is closed, and a file that never became complete is deleted.
    // Waits for a delivery still inside the request.
    ~SnapshotBufferRequestImpl() override;
    SnapshotBufferRequestImpl(const SnapshotBufferRequestImpl&) = delete;
    SnapshotBufferRequestImpl& operator=(const SnapshotBufferRequestImpl&) = delete;

    // Creates the file new, never through a link and never in place of a file already at its
    // path: under another free name then (createFileUnderFreeName), and filePath() tells which.
    // 0, or the system error. Only before the request's stream is opened.
    int openFile();
    const std::filesystem::path& filePath() const { return path_; }
    // The file's name in the archive: the name it was asked for.
    const std::string& archiveName() const { return archiveName_; }

    bool writeStreamMsg(StreamMsg* message) override;
    void notify(const SarnNotification* notification) override;

private:
    void closeFile();

    std::mutex lock_;
    bool done_ = false;
    SnapshotRequestNotification* handler_;
    int fd_ = -1;
    std::filesystem::path path_;
    std::string archiveName_;
    bool closing_ = false;
    bool created_ = false;
    bool complete_ = false;  // every piece written and the file handed to the capture
};

// The protocol trigger mode for the capture's trigger mode (0 none, 1 RSSI, 2 classifier).
sarn::TriggerMode protocolTriggerMode(std::uint32_t triggerMode);

}  // namespace kestor

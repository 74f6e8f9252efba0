#pragma once
// The live session's pre-record buffer: it listens to every stream a recording would record,
// keeps a deep copy of each message, and every half interval writes each stream's state into
// a snapshot file of the library's private temporary folder, keeping the three newest and
// dropping the messages older than the oldest. On an instant replay it turns the oldest
// snapshot and the buffered messages into an ordinary recording (RecordController) that a
// play-back session then plays.
//
// Threads: construction, addStream, start, getFifoTime, writeReplay and destruction on the
// owner's thread; the writer thread (snapshots and trims); the delivery threads of the live
// streams (StreamData::notify). The controller's lock keeps the snapshots from rotating while
// a replay is written.

#include <Kestor/KestorTypes.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class KestorImpl;

namespace kestor {

class PrivateTempFolder;
class RecordingSource;
class ServerStream;

class FifoController {
public:
    class StreamData;

    struct Placement {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Snapshot {
        time32 time = 0;
        std::filesystem::path path;
        // Where each stream's saved state lies in the file.
        std::map<std::uint32_t, Placement> placements;
    };

    using SourceFactory = std::function<std::unique_ptr<RecordingSource>()>;
    using Clock = std::function<time32()>;

    // The live session as the replay recordings' source.
    FifoController(KestorImpl* session, int intervalSeconds);
    // source: called once per replay for the recorder's header. clock: by default time().
    FifoController(SourceFactory source, int intervalSeconds, Clock clock = {});
    // Stops and joins the writer thread (which removes the snapshot files), then unsubscribes
    // every stream and frees the buffered messages.
    virtual ~FifoController();
    FifoController(const FifoController&) = delete;
    FifoController& operator=(const FifoController&) = delete;

    // Listens to the stream from now on; a second stream under the same key is refused.
    void addStream(ServerStream* stream);
    // Starts the writer thread; false (after a log line) without a private temporary folder
    // or with an interval below one second. Once only.
    bool start();
    // The oldest kept snapshot's time, 0 when there is none.
    time32 getFifoTime();
    // Writes a new replay recording covering the oldest snapshot to now; its path, or empty
    // (no snapshot yet, or the recording failed).
    std::u16string writeReplay(const char16_t* settingsFile, std::uint64_t headerTag,
                               const char16_t* const* configFiles);

    // Time between two snapshots: interval x 500 ms.
    std::chrono::milliseconds period() const { return period_; }
    // The kept snapshots' files, oldest first.
    std::vector<std::filesystem::path> snapshotPaths();
    // Snapshots taken so far (including the dropped ones); any thread.
    std::uint64_t snapshotsTaken();
    // Has the writer take a snapshot now instead of at the end of its current wait.
    void requestSnapshot();
    // Waits up to timeout for at least count snapshots to have been taken.
    bool waitForSnapshots(std::uint64_t count, std::chrono::milliseconds timeout);
    std::size_t streamCount() const { return streams_.size(); }

    static constexpr std::size_t SNAPSHOTS_KEPT = 3;

private:
    void writerLoop();
    void takeSnapshot(int id, int number);
    void removeSnapshots();

    SourceFactory source_;
    int interval_;
    std::chrono::milliseconds period_;
    Clock clock_;
    std::shared_ptr<PrivateTempFolder> folder_;

    std::mutex lock_;  // the queue, the snapshot files, the replay build, the counters below
    std::condition_variable wake_;
    bool stopping_ = false;
    bool snapshotRequested_ = false;
    std::uint64_t taken_ = 0;
    std::deque<std::unique_ptr<Snapshot>> snapshots_;
    std::u16string replayPath_;

    // Filled before start, read-only afterwards.
    std::map<std::uint32_t, std::unique_ptr<StreamData>> streams_;
    std::thread writer_;
};

}  // namespace kestor

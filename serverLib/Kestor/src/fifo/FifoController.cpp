#include "fifo/FifoController.h"

#include "fifo/StreamData.h"
#include "recording/RecordController.h"
#include "recording/RecordingSource.h"
#include "recording/StreamFileCleanup.h"
#include "support/KestorLog.h"
#include "support/PrivateTempFolder.h"

#include <Sarn/TextConversion.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace kestor {

namespace {

constexpr std::int64_t SNAPSHOT_PERIOD_MS_PER_SECOND = 500;

// Numbers for the file names: process-wide counters, so that two buffers or two replays of
// one process never meet in the shared private folder.
std::atomic<int> nextFifoId{0};
std::atomic<int> nextReplayNumber{0};

std::filesystem::path snapshotPath(const std::filesystem::path& folder, int id, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "init_%d_%d.dat", id, number);
    return folder / name;
}

std::filesystem::path replayPath(const std::filesystem::path& folder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%d.qrd", number);
    return folder / name;
}

// Opens for reading without following a link (the file is ours, in our own folder).
std::FILE* openForReading(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
        ::close(fd);
    return file;
}

}  // namespace

FifoController::FifoController(KestorImpl* session, int intervalSeconds)
    : FifoController([session] { return recordingSourceOf(*session); }, intervalSeconds) {}

FifoController::FifoController(SourceFactory source, int intervalSeconds, Clock clock)
    : source_(std::move(source)),
      interval_(intervalSeconds),
      // In 64 bits: a large interval must not wrap into a short or negative period.
      period_(std::int64_t{intervalSeconds} * SNAPSHOT_PERIOD_MS_PER_SECOND),
      clock_(clock ? std::move(clock) : Clock([] { return static_cast<time32>(std::time(nullptr)); })) {}

FifoController::~FifoController() {
    if (writer_.joinable()) {
        {
            std::lock_guard guard(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        writer_.join();
    }
    // Also when the thread never ran: nothing is left behind.
    removeSnapshots();
    streams_.clear();
}

void FifoController::addStream(ServerStream* stream) {
    if (stream == nullptr || writer_.joinable())
        return;
    const std::uint32_t key = stream->streamKey();
    if (streams_.count(key) != 0) {
        kestorLog(LOG_LEVEL_ERROR, "Stream %u is buffered already; not added again.", key);
        return;
    }
    streams_[key] = std::make_unique<StreamData>(stream);
}

bool FifoController::start() {
    if (writer_.joinable())
        return false;
    // Below one second the writer would take snapshots in a busy loop.
    if (interval_ < 1) {
        kestorLog(LOG_LEVEL_WARNING, "Pre-record buffer refused: interval %d s is below 1 s.", interval_);
        return false;
    }
    folder_ = PrivateTempFolder::acquire();
    if (folder_ == nullptr) {
        kestorLog(LOG_LEVEL_ERROR, "Pre-record buffer not started: no private temporary folder.");
        return false;
    }
    writer_ = std::thread(&FifoController::writerLoop, this);
    return true;
}

void FifoController::writerLoop() {
    const int id = ++nextFifoId;
    int number = 0;
    std::unique_lock lock(lock_);
    while (!stopping_) {
        lock.unlock();
        takeSnapshot(id, ++number);
        lock.lock();
        wake_.wait_for(lock, period_, [this] { return stopping_ || snapshotRequested_; });
        snapshotRequested_ = false;
    }
    lock.unlock();
    removeSnapshots();
}

void FifoController::takeSnapshot(int id, int number) {
    {
        // The oldest goes before the new file is made, so that no more than three files
        // exist at any moment; the messages after the next one's time are all still kept.
        std::lock_guard guard(lock_);
        while (snapshots_.size() >= SNAPSHOTS_KEPT) {
            ::unlink(snapshots_.front()->path.c_str());
            snapshots_.pop_front();
        }
    }
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->time = clock_();
    snapshot->path = snapshotPath(folder_->path(), id, number);
    const int fd = createExclusiveFile(snapshot->path);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        kestorLog(LOG_LEVEL_WARNING, "Cannot create snapshot file (errno %d): %s", errno, snapshot->path.c_str());
        if (fd >= 0) {
            ::close(fd);
            ::unlink(snapshot->path.c_str());
        }
        return;
    }
    // The live streams serialise their own state: no lock of ours is needed while they write.
    bool ok = true;
    for (const auto& [key, stream] : streams_) {
        const long begin = std::ftell(file);
        stream->writeState(file);
        const long end = std::ftell(file);
        if (begin < 0 || end < begin || end > static_cast<long>(UINT32_MAX)) {
            ok = false;
            break;
        }
        snapshot->placements[key] = {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)};
    }
    ok = std::ferror(file) == 0 && ok;
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        // A state cut short would replay as garbage: the snapshot is not kept.
        kestorLog(LOG_LEVEL_WARNING, "Cannot write snapshot file: %s", snapshot->path.c_str());
        ::unlink(snapshot->path.c_str());
        return;
    }

    std::lock_guard guard(lock_);
    snapshots_.push_back(std::move(snapshot));
    ++taken_;
    // The oldest kept snapshot holds every stream's state at its time: older messages are
    // no longer needed.
    if (snapshots_.size() >= SNAPSHOTS_KEPT) {
        const time32 trimTime = snapshots_.front()->time;
        for (const auto& [key, stream] : streams_)
            stream->trim(trimTime);
    }
    wake_.notify_all();
}

void FifoController::removeSnapshots() {
    std::lock_guard guard(lock_);
    for (const auto& snapshot : snapshots_)
        ::unlink(snapshot->path.c_str());
    snapshots_.clear();
}

time32 FifoController::getFifoTime() {
    std::lock_guard guard(lock_);
    return snapshots_.empty() ? 0 : snapshots_.front()->time;
}

std::vector<std::filesystem::path> FifoController::snapshotPaths() {
    std::lock_guard guard(lock_);
    std::vector<std::filesystem::path> paths;
    for (const auto& snapshot : snapshots_)
        paths.push_back(snapshot->path);
    return paths;
}

std::uint64_t FifoController::snapshotsTaken() {
    std::lock_guard guard(lock_);
    return taken_;
}

void FifoController::requestSnapshot() {
    {
        std::lock_guard guard(lock_);
        snapshotRequested_ = true;
    }
    wake_.notify_all();
}

bool FifoController::waitForSnapshots(std::uint64_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(lock_);
    return wake_.wait_for(lock, timeout, [&] { return taken_ >= count; });
}

std::u16string FifoController::writeReplay(const char16_t* settingsFile, std::uint64_t headerTag,
                                           const char16_t* const* configFiles) {
    std::lock_guard guard(lock_);
    if (snapshots_.empty() || folder_ == nullptr)
        return {};
    const Snapshot& oldest = *snapshots_.front();

    // Created here, exclusively, so that the recorder only ever opens our own new file.
    const std::filesystem::path path = replayPath(folder_->path(), ++nextReplayNumber);
    const int fd = createExclusiveFile(path);
    if (fd < 0) {
        kestorLog(LOG_LEVEL_ERROR, "Cannot create replay recording (errno %d): %s", errno, path.c_str());
        return {};
    }
    ::close(fd);
    const std::u16string path16 = sarn::detail::toU16(path.string());

    auto recorder = std::make_unique<RecordController>(source_(), path16.c_str(), RECORD_STOP_NO_LIMIT, 0,
                                                       settingsFile, headerTag, configFiles);
    if (recorder->writeHeader(oldest.time) != RECORD_HEADER_WRITTEN) {
        recorder.reset();
        ::unlink(path.c_str());
        return {};
    }
    std::FILE* source = openForReading(oldest.path);
    if (source == nullptr) {
        kestorLog(LOG_LEVEL_ERROR, "Cannot open snapshot file (errno %d): %s", errno, oldest.path.c_str());
        recorder.reset();
        ::unlink(path.c_str());
        return {};
    }
    recorder->arm();
    for (const auto& [key, stream] : streams_) {
        const auto placed = oldest.placements.find(key);
        if (placed == oldest.placements.end())
            continue;
        stream->setSource(source, placed->second.offset, placed->second.length);
        // The recorder's writer copies the saved state through save and becomes the listener.
        recorder->addStream(stream.get());
        stream->setSource(nullptr, 0, 0);
        stream->replayInto();
    }
    std::fclose(source);
    recorder->close(clock_());
    const bool failed = recorder->writeFailed();
    recorder.reset();
    if (failed) {
        // A close that could not write keeps the stream files for a recovery no one will run.
        ::unlink(path.c_str());
        recording::removeUnheldStreamFiles(path.string());
        return {};
    }
    replayPath_ = path16;
    return replayPath_;
}

}  // namespace kestor

#include "recording/RecordController.h"

#include "recording/CompletedRecording.h"
#include "recording/MemoryStream.h"
#include "recording/RecordStreamWriters.h"
#include "recording/RecordingFormat.h"
#include "recording/RecordingHeaderWriter.h"
#include "recording/StreamFileCleanup.h"
#include "recording/StreamFileNames.h"
#include "streams/ServerStream.h"
#include "support/KestorLog.h"
#include "support/StatusCallback.h"

#include <Sarn/TextConversion.h>


#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kestor {

namespace {

constexpr std::uint64_t MEGABYTE = 1048576;
constexpr std::int64_t MINUTE_SECONDS = 60;

std::vector<std::string> pathsOf(const char16_t* const* list) {
    std::vector<std::string> paths;
    for (; list != nullptr && *list != nullptr; ++list)
        paths.push_back(sarn::detail::toUtf8(*list));
    return paths;
}

RecorderEnvironment withDefaults(RecorderEnvironment environment) {
    if (!environment.freeSpace)
        environment.freeSpace = fileSystemFreeSpace;
    if (!environment.now)
        environment.now = [] { return static_cast<time32>(std::time(nullptr)); };
    if (!environment.monotonic)
        environment.monotonic = [] { return std::chrono::steady_clock::now(); };
    return environment;
}

// The file a recording replaces: one the user may write (a file they made read-only is not
// replaced), never through a link at the name (O_NOFOLLOW), never blocking on a named pipe.
constexpr int REPLACED_OPEN_FLAGS = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;


std::int32_t sizeInKB(std::uint64_t bytes) {
    const std::uint64_t kb = (bytes + 512) / 1024;
    return kb > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(kb);
}

}  // namespace

std::optional<std::uint64_t> fileSystemFreeSpace(int descriptor) {
    struct statvfs info {};
    if (::fstatvfs(descriptor, &info) != 0)
        return std::nullopt;
    return std::uint64_t{info.f_bavail} * std::uint64_t{info.f_frsize};
}

RecordController::RecordController(std::unique_ptr<RecordingSource> session, const char16_t* path, int stopMode,
                                   int stopLimit, const char16_t* settingsFile, std::uint64_t headerTag,
                                   const char16_t* const* configFiles, RecorderEnvironment environment)
    : session_(std::move(session)),
      path16_(path != nullptr ? path : u""),
      path_(sarn::detail::toUtf8(path16_)),
      basePath_(recording::streamFileBase(path_)),
      settingsFile_(settingsFile != nullptr ? sarn::detail::toUtf8(settingsFile) : std::string()),
      configFiles_(pathsOf(configFiles)),
      stopMode_(stopMode),
      stopLimit_(stopLimit),
      headerTag_(headerTag),
      environment_(withDefaults(std::move(environment))),
      freeSpace_(
          [this] {
              nameLost_ = nameLost_ || !recording::stillNamed(fileName_, fd_);
              return environment_.freeSpace(fd_);
          },
          environment_.monotonic) {}

RecordController::RecordController(KestorImpl* session, const char16_t* path, int stopMode, int stopLimit,
                                   const char16_t* settingsFile, std::uint64_t headerTag,
                                   const char16_t* const* configFiles)
    : RecordController(recordingSourceOf(*session), path, stopMode, stopLimit, settingsFile, headerTag, configFiles) {}

RecordController::~RecordController() {
    close(now());
    releaseReplacedFile();
}

time32 RecordController::now() const {
    return environment_.now();
}

int RecordController::holdReplacedFile() {
    // Never through a link: what one points to may be any file of the user's. A link at the name
    // is replaced by the new recording's rename.
    replaced_ = ::open(path_.c_str(), REPLACED_OPEN_FLAGS);
    replacesLink_ = replaced_ < 0 && errno == ELOOP;
    if (replaced_ < 0)
        return errno == ENOENT || replacesLink_ ? 0 : errno;
    int error = 0;
    struct stat info {};
    if (::fstat(replaced_, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    // Held until the new recording has its name: a file another recorder or a reader holds is
    // busy, and no other recorder begins on it meanwhile.
    else if (::flock(replaced_, LOCK_EX | LOCK_NB) != 0)
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    if (error != 0)
        releaseReplacedFile();
    return error;
}

void RecordController::releaseReplacedFile() {
    if (replaced_ >= 0)
        ::close(replaced_);
    replaced_ = -1;
}

int RecordController::createNewFile() {
    // A name of its own beside the recording's, made exclusively: nothing already there is
    // written. It gets the rights of the file it replaces, else those of any file the user makes.
    newFile_ = platform::FileReplacement::Begin(path_);
    if (!newFile_.ok())
        return newFile_.Outcome().error != 0 ? newFile_.Outcome().error : EIO;
    // Ours stays open, and locked, once the new file has taken the name and its own descriptor
    // is closed: the lock belongs to the open file both share.
    fd_ = ::dup(newFile_.Descriptor());
    if (fd_ < 0) {
        const int error = errno;
        newFile_.Abandon();
        return error;
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);
    std::lock_guard guard(lock_);
    fileName_ = newFile_.TemporaryPath();
    return 0;
}

void RecordController::dropNewFile() {
    unlinkFile();
    ::close(fd_);
    fd_ = -1;
    releaseReplacedFile();
}

int RecordController::openFailed(int error) {
    if (error == EBUSY) {
        kestorLog(LOG_LEVEL_INFO, "Cannot open record file for writing, file busy: %s", path_.c_str());
        return RECORD_FILE_BUSY;
    }
    kestorLog(LOG_LEVEL_INFO, "Attempt to open file for recording failed (errno %d): %s", error, path_.c_str());
    std::lock_guard guard(lock_);
    systemError_ = error;
    return RECORD_OPEN_FAILED;
}

std::string RecordController::takenStreamFileName(const std::vector<std::uint32_t>& keys) const {
    // What an earlier recording under this name left goes once the new one is written.
    const std::vector<std::string> stale = recording::unheldStreamFiles(path_);
    for (const std::uint32_t key : keys) {
        const std::string path = recording::streamFilePath(path_, key);
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && std::find(stale.begin(), stale.end(), path) == stale.end())
            return path;
    }
    return {};
}

int RecordController::refuseTakenStreamFileName(const std::string& taken) {
    kestorLog(LOG_LEVEL_WARNING,
              "Recording refused, the name of its stream file holds a file the recorder did not make; move or "
              "rename that file: %s",
              taken.c_str());
    std::lock_guard guard(lock_);
    systemError_ = EEXIST;
    return RECORD_STREAM_FILE_FAILED;
}

void RecordController::unlinkFile() {
    if (!begun_) {
        newFile_.Abandon();
        return;
    }
    if (!recording::unlinkIfStillNamed(fileName_, fd_) && errno == EEXIST)
        kestorLog(LOG_LEVEL_WARNING, "File left, it took the recording's name while the recording was written: %s",
                  fileName_.c_str());
}

int RecordController::writeHeader(time32 recordStart, const std::vector<std::uint32_t>& streamKeys) {
    if (fd_ >= 0 || closed_)
        return RECORD_OPEN_FAILED;
    // Every check runs before anything at the recording's name changes: the header goes into a
    // new file of its own beside it, which takes the name only once the recording has begun
    // (arm). A refused start leaves the file it would have replaced as it was.
    if (const int error = holdReplacedFile(); error != 0)
        return openFailed(error);
    if (const std::string taken = takenStreamFileName(streamKeys); !taken.empty()) {
        releaseReplacedFile();
        return refuseTakenStreamFileName(taken);
    }
    if (const int error = createNewFile(); error != 0) {
        releaseReplacedFile();
        return openFailed(error);
    }
    const int result = writeWholeHeader(recordStart);
    if (result != RECORD_HEADER_WRITTEN) {
        dropNewFile();
        return result;
    }
    // What an earlier recording under this name left would be taken for this one's by a recovery.
    recording::removeUnheldStreamFiles(path_);
    return RECORD_HEADER_WRITTEN;
}

int RecordController::writeWholeHeader(time32 recordStart) {
    const std::optional<std::uint64_t> freeBytes = environment_.freeSpace(fd_);
    if (!freeBytes || *freeBytes < RECORD_MIN_FREE_BYTES) {
        {
            std::lock_guard guard(lock_);
            lowDisk_ = true;
        }
        kestorLog(LOG_LEVEL_INFO, "Not enough free disk space to begin recording session (10MB is needed)");
        return RECORD_LOW_DISK;
    }

    recording::MemoryStream header;
    if (header.file() == nullptr) {
        kestorLog(LOG_LEVEL_INFO, "Error writing initial sarn data to file: %s", path_.c_str());
        return RECORD_HEADER_WRITE_FAILED;
    }
    const recording::HeaderInputs inputs{headerTag_, settingsFile_, configFiles_, recordStart};
    const recording::HeaderResult built = recording::writeRecordingHeader(header.file(), *session_, inputs);
    if (built == recording::HeaderResult::SETTINGS_FILE_FAILED)
        return RECORD_SETTINGS_FILE_FAILED;
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Handed to the system at once: the stream files follow it, and close copies it from there.
    if (built != recording::HeaderResult::WRITTEN || !header.contents(data, size) || !newFile_.Write(data, size) ||
        !newFile_.Flush()) {
        const int error = newFile_.Outcome().error != 0 ? newFile_.Outcome().error : EIO;
        kestorLog(LOG_LEVEL_INFO, "Error writing initial sarn data to file: %s", path_.c_str());
        std::lock_guard guard(lock_);
        systemError_ = error;
        return RECORD_HEADER_WRITE_FAILED;
    }
    recordStart_ = recordStart;
    headerLength_ = size;
    std::lock_guard guard(lock_);
    totalLength_ = size;
    headerWritten_ = true;
    return RECORD_HEADER_WRITTEN;
}

int RecordController::begin() {
    if (begun_ || fd_ < 0)
        return 0;
    // Synced before it takes the name: after a crash the name holds the old file or the whole
    // header, which a recovery completes from the stream files.
    const platform::WriteOutcome outcome = newFile_.Commit();
    if (!outcome.ok()) {
        const int error = outcome.error != 0 ? outcome.error : EIO;
        kestorLog(LOG_LEVEL_ERROR, "Recording not begun, its file could not take its name (errno %d): %s", error,
                  path_.c_str());
        std::lock_guard guard(lock_);
        systemError_ = error;
        return error;
    }
    {
        std::lock_guard guard(lock_);
        fileName_ = path_;
    }
    begun_ = true;
    releaseReplacedFile();
    if (replacesLink_)
        kestorLog(LOG_LEVEL_INFO,
                  "Symbolic link at the recording's name replaced, what it points to is left as it is: %s",
                  path_.c_str());
    return 0;
}

void RecordController::addStream(ServerStream* stream) {
    {
        std::lock_guard guard(lock_);
        if (stream == nullptr || !headerWritten_ || closed_)
            return;
    }
    const std::uint32_t key = stream->streamKey();
    // Two writers on one file would interleave their messages.
    if (std::any_of(writers_.begin(), writers_.end(), [key](const auto& w) { return w->key() == key; })) {
        kestorLog(LOG_LEVEL_ERROR, "Stream %u is recorded already; not added again: %s", key, path_.c_str());
        return;
    }
    std::unique_ptr<Callback> writer = makeStreamWriter(*this, stream, path_);
    if (!writer->ready()) {
        if (writer->ownsFile())
            recording::unlinkIfStillNamed(writer->path(), writer->descriptor());
        return;
    }
    stream->addListener(writer.get());
    writers_.push_back(std::move(writer));
}

int RecordController::arm() {
    if (const int error = begin(); error != 0)
        return error;
    std::lock_guard guard(lock_);
    stopped_ = false;
    armed_ = true;
    return 0;
}

bool RecordController::stopCriteriaHold(std::uint64_t total, bool roomForClose, time32 now) const {
    if (!roomForClose || total >= RECORD_MAX_BYTES)
        return false;
    if (stopMode_ == RECORD_STOP_MEGABYTES && total >= static_cast<std::uint64_t>(std::max<std::int64_t>(stopLimit_, 0)) * MEGABYTE)
        return false;
    if (stopMode_ == RECORD_STOP_MINUTES &&
        std::int64_t{now} - std::int64_t{recordStart_} >= stopLimit_ * MINUTE_SECONDS)
        return false;
    return true;
}

void RecordController::addBytes(std::uint64_t accounted, std::uint64_t written) {
    bool tell = false;
    bool nameLost = false;
    {
        std::lock_guard guard(lock_);
        totalLength_ += accounted;
        streamBytes_ += written;
        if (stopped_)
            return;
        // Close writes the completed recording, the header and every stream file's bytes, beside
        // the recording before it deletes them.
        const std::uint64_t needed = headerLength_ + streamBytes_ + RECORD_CLOSE_MARGIN_BYTES;
        const std::optional<std::uint64_t> freeBytes = freeSpace_.available(written, needed);
        // A failed query cannot show room for the final copy: counted as low.
        const bool roomForClose = freeBytes && *freeBytes >= needed;
        // Nothing written into a file without a name is kept: that stops as a write failure.
        nameLost = nameLost_;
        if (!nameLost && stopCriteriaHold(totalLength_, roomForClose, now()))
            return;
        stopped_ = true;
        if (!nameLost) {
            lowDisk_ = !roomForClose;
            tell = !stopNotified_;
            stopNotified_ = true;
        }
    }
    if (nameLost)
        reportWriteFailure("Recording file no longer at its name while it was written", path_, ENOENT);
    // Told outside the lock: the application may ask for the capture information at once.
    if (tell && session_->statusForwarder() != nullptr)
        session_->statusForwarder()->send(NOTIFY_DATA, RECORD_STOP_CODE, RECORD_STOP_TEXT);
}

void RecordController::reportWriteFailure(const char* what, const std::string& path, int error) {
    kestorLog(LOG_LEVEL_ERROR, "%s (errno %d): %s", what, error, path.c_str());
    bool tell = false;
    {
        std::lock_guard guard(lock_);
        tell = !writeFailed_ && armed_;
        writeFailed_ = true;
        if (systemError_ == 0)
            systemError_ = error;
    }
    if (tell && session_->statusForwarder() != nullptr)
        session_->statusForwarder()->send(NOTIFY_DATA, RECORD_WRITE_FAILED_CODE, RECORD_WRITE_FAILED_TEXT,
                                          static_cast<std::uintptr_t>(error));
}

void RecordController::removeStreamFiles() {
    for (const auto& writer : writers_) {
        if (recording::unlinkIfStillNamed(writer->path(), writer->descriptor()))
            continue;
        if (errno == EEXIST)
            kestorLog(LOG_LEVEL_WARNING, "File left, it took the name of a stream file while it was written: %s",
                      writer->path().c_str());
        else
            kestorLog(LOG_LEVEL_WARNING, "Cannot delete stream file (errno %d): %s", errno, writer->path().c_str());
    }
    writers_.clear();
}

void RecordController::discardFile() {
    // A header never completed: nothing in the file can be played.
    removeStreamFiles();
    dropNewFile();
}

bool RecordController::anyMessageKept() const {
    return std::any_of(writers_.begin(), writers_.end(), [](const auto& w) { return w->messageCount() > 0; });
}

RecordCloseResult RecordController::discard() {
    if (fd_ < 0)
        return RecordCloseResult::NOT_OPEN;
    for (const auto& writer : writers_)
        writer->stream()->removeListener(writer.get());
    discardFile();
    std::lock_guard guard(lock_);
    headerWritten_ = false;
    closed_ = true;
    return RecordCloseResult::DISCARDED;
}

RecordCloseResult RecordController::close(time32 stopTime) {
    if (fd_ < 0)
        return RecordCloseResult::NOT_OPEN;
    bool written = false;
    {
        std::lock_guard guard(lock_);
        written = headerWritten_;
    }
    if (!written) {
        discardFile();
        std::lock_guard guard(lock_);
        closed_ = true;
        return RecordCloseResult::DISCARDED;
    }
    const RecordCloseResult result = finish(stopTime);
    ::close(fd_);  // releases the lock
    fd_ = -1;
    releaseReplacedFile();
    std::lock_guard guard(lock_);
    stopTime_ = stopTime;
    headerWritten_ = false;
    closed_ = true;
    return result;
}

RecordCloseResult RecordController::finish(time32 stopTime) {
    // Every writer leaves its stream first: from then on no message reaches its file.
    for (const auto& writer : writers_)
        writer->stream()->removeListener(writer.get());
    // A write that failed before anything was kept leaves nothing to play: no empty recording
    // is left as if it were one.
    if (writeFailed() && !anyMessageKept()) {
        kestorLog(LOG_LEVEL_INFO, "Recording removed, a write failed before it held any data: %s", path_.c_str());
        removeStreamFiles();
        unlinkFile();
        return RecordCloseResult::DISCARDED;
    }
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && info.st_nlink == 0) {
        reportWriteFailure("Recording file deleted while it was written", path_, ENOENT);
        removeStreamFiles();
        return RecordCloseResult::LOST;
    }
    std::vector<recording::CompletedSection> sections;
    for (const auto& writer : writers_)
        sections.push_back({writer->key(), writer->descriptor(), writer->fileSize(),
                            4 + std::uint64_t{writer->stateLength()}, writer->messageCount()});
    kestorLog(LOG_LEVEL_INFO, "Begin Appending Stream Data for %s", path_.c_str());
    const recording::CompletedRecording completed = recording::replaceWithCompletedRecording(
        path_, fd_, headerLength_, static_cast<std::uint32_t>(stopTime), sections, info.st_mode);
    kestorLog(LOG_LEVEL_INFO, "End Appending Stream Data for %s", path_.c_str());
    if (completed.error != 0) {
        reportWriteFailure(completed.error == EOVERFLOW ? "Recording too long for its length field"
                                                    : "Cannot append stream data",
                           path_, completed.error);
        if (!begun_) {
            // Nothing has the user's name: there is nothing to recover.
            removeStreamFiles();
            unlinkFile();
            return RecordCloseResult::DISCARDED;
        }
        leaveForRecovery();
        writers_.clear();  // closes the stream files, which stay
        return RecordCloseResult::UNFINISHED;
    }
    // The header's own file, when it never took the name: the completed one has it now.
    if (!begun_)
        unlinkFile();
    // The stream files go only once the completed file has the name: a writer killed before
    // this point leaves what recovery needs.
    removeStreamFiles();
    std::lock_guard guard(lock_);
    totalLength_ = completed.length;
    return RecordCloseResult::COMPLETED;
}

void RecordController::leaveForRecovery() {
    // The name holds the header with a length of 0, the stream files every message: the
    // recovery rebuilds the sections from them.
    kestorLog(LOG_LEVEL_ERROR,
              "Recording left unfinished with its stream files; it is completed when opened once the disk has room: %s",
              path_.c_str());
}

void RecordController::getCaptureInfo(CaptureInfo* info) {
    if (info == nullptr)
        return;
    std::lock_guard guard(lock_);
    const time32 current = closed_ ? stopTime_ : now();
    info->currentTime = current;
    info->stopTime = current;
    info->recordStartTime = recordStart_;
    info->sizeKB = sizeInKB(totalLength_);
    info->lowDisk = lowDisk_ ? 1 : 0;
    info->settingsPath = nullptr;
    info->recordingPath = path16_.c_str();
}

std::uint64_t RecordController::totalLength() {
    std::lock_guard guard(lock_);
    return totalLength_;
}

bool RecordController::lowDisk() {
    std::lock_guard guard(lock_);
    return lowDisk_;
}

bool RecordController::writeFailed() {
    std::lock_guard guard(lock_);
    return writeFailed_;
}

int RecordController::systemError() {
    std::lock_guard guard(lock_);
    return systemError_;
}

}  // namespace kestor

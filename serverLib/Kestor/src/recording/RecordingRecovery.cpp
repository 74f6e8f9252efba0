#include "recording/RecordingRecovery.h"

#include "recording/CompletedRecording.h"
#include "recording/MemoryStream.h"
#include "recording/RecordingFormat.h"
#include "recording/RecordingInput.h"
#include "recording/StreamFileNames.h"
#include "recording/StreamFileWalk.h"
#include "recording/VariableHeader.h"
#include "support/KestorLog.h"

#include <Kestor/PlaybackData.h>
#include <Kestor/RecordedStreams.h>
#include <Sarn/TextConversion.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestor {

namespace {

using recording::le32;

// An open file that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// One stream file, walked: its body is bytes [0, end) with the message count set to messages.
struct WalkedStream {
    std::uint32_t key = 0;
    std::string path;
    Descriptor fd;  // open and locked until the stream file is deleted
    recording::MappedFile file;
    std::uint32_t stateLength = 0;
    std::uint64_t end = 0;
    std::uint32_t messages = 0;
    std::optional<std::uint32_t> newestTime;
    std::int64_t modified = 0;  // seconds since 1970
    bool opened = false;
    bool usable = false;
};

// File systems that keep modification times in steps of up to 2 s (FAT).
constexpr std::int64_t FILE_TIME_STEP_SECONDS = 2;

// A stream file of this recording was written after its header: its newest message, or the
// file itself when it holds no message, is not older than the record start. What an earlier
// recording under the same name left is older. (The newest message, not the first: a stream
// may record a message rebuilt with an older time, an 802.11 record reclassified, at once.)
bool writtenDuring(const WalkedStream& stream, time32 recordStart) {
    if (stream.newestTime)
        return *stream.newestTime >= static_cast<std::uint32_t>(recordStart);
    return stream.modified + FILE_TIME_STEP_SECONDS >= std::int64_t{recordStart};
}

void walkStream(WalkedStream& stream) {
    const std::uint64_t size = stream.file.size();
    const recording::StreamFileWalk walk = recording::walkStreamFile(stream.file.data(), size);
    if (!walk.stateFits) {
        kestorLog(LOG_LEVEL_WARNING, "Recovery drops stream %u: its state runs past the end of %s", stream.key,
                  stream.path.c_str());
        return;
    }
    stream.stateLength = walk.stateLength;
    stream.messages = walk.messages;
    stream.newestTime = walk.newestTime;
    if (walk.end != size)
        kestorLog(LOG_LEVEL_WARNING, "Recovery ends stream %u after %u messages at byte %llu of %llu: %s", stream.key,
                  stream.messages, static_cast<unsigned long long>(walk.end), static_cast<unsigned long long>(size),
                  stream.path.c_str());
    stream.end = walk.end;
    stream.usable = true;
}

bool openStream(WalkedStream& stream) {
    stream.fd.reset(::open(stream.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    const Descriptor& fd = stream.fd;
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !stream.file.map(fd.get(), static_cast<std::uint64_t>(info.st_size))) {
        kestorLog(LOG_LEVEL_WARNING, "Recovery cannot read stream file (errno %d): %s", errno, stream.path.c_str());
        return false;
    }
    stream.modified = info.st_mtim.tv_sec;
    // A live writer holds its files (an earlier recorder's, of another recording with the same base).
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        kestorLog(LOG_LEVEL_WARNING, "Recovery leaves a stream file another writer holds: %s", stream.path.c_str());
        return false;
    }
    stream.opened = true;
    return true;
}

struct StreamFileName {
    std::uint32_t key = 0;
    std::string path;
};

// The recording's stream files: those of the current naming, else those an earlier recorder
// named after the path up to its last dot, unless another file in the folder could own them.
// None when only such shared files exist: taking them could take in another recording's data.
std::optional<std::vector<StreamFileName>> findStreamFiles(const std::string& recordingPath) {
    std::vector<StreamFileName> files;
    for (const std::uint32_t key : recording::streamFileKeys(recordingPath))
        files.push_back({key, recording::streamFilePath(recordingPath, key)});
    if (!files.empty())
        return files;
    const std::vector<std::uint32_t> legacyKeys = recording::legacyStreamFileKeys(recordingPath);
    if (legacyKeys.empty())
        return files;
    const std::string legacyBase = recording::legacyStreamFileBase(recordingPath);
    if (recording::anotherFileSharesStreamBase(recordingPath, legacyBase)) {
        kestorLog(LOG_LEVEL_WARNING,
                  "Recording not recovered, its stream files %s<key>.dat may belong to another recording in its "
                  "folder; left as they are: %s",
                  legacyBase.c_str(), recordingPath.c_str());
        return std::nullopt;
    }
    for (const std::uint32_t key : legacyKeys)
        files.push_back({key, recording::legacyStreamFilePath(recordingPath, key)});
    return files;
}

std::vector<std::unique_ptr<WalkedStream>> walkStreams(const std::vector<StreamFileName>& files) {
    std::vector<std::unique_ptr<WalkedStream>> streams;
    for (const StreamFileName& file : files) {
        auto stream = std::make_unique<WalkedStream>();
        stream->key = file.key;
        stream->path = file.path;
        if (openStream(*stream))
            walkStream(*stream);
        streams.push_back(std::move(stream));
    }
    return streams;
}

// What the header says of the recording's streams.
struct HeaderFacts {
    time32 recordStart = 0;
    std::size_t monitoredBands = 0;
    bool wifi = false;
};

// The header up to the record start time, walked by the reader's code; its end, or none.
std::optional<std::uint64_t> walkHeader(std::FILE* file, std::uint64_t size, const std::string& path,
                                        const std::u16string& path16, HeaderFacts& facts, bool& closed) {
    recording::RecordingInput in(file, size, path);
    in.setFailureText("Recording not recovered, its header is incomplete");
    std::uint8_t magic[recording::MAGIC_BYTES] = {};
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint32_t length = 0;
    std::uint64_t tag = 0;
    if (!in.bytes(magic, sizeof magic, "magic") || std::memcmp(magic, recording::MAGIC, sizeof magic) != 0 ||
        !in.u16(major, "major version") || !in.u16(minor, "minor version") || !in.u32(length, "total length")) {
        kestorLog(LOG_LEVEL_WARNING, "Recording not recovered, not a recording: %s", path.c_str());
        return std::nullopt;
    }
    if (length != 0) {
        closed = true;
        return std::nullopt;
    }
    if (major != recording::CURRENT_MAJOR || minor != recording::CURRENT_MINOR) {
        kestorLog(LOG_LEVEL_WARNING, "Recording not recovered, version %u.%u is not this recorder's: %s", major, minor,
                  path.c_str());
        return std::nullopt;
    }
    PlaybackData header(path16.c_str());
    header.majorVersion = static_cast<std::int16_t>(major);
    header.minorVersion = static_cast<std::int16_t>(minor);
    if (!in.u64(tag, "header tag") || !recording::readHeaderBeforeStopTime(in, header, nullptr))
        return std::nullopt;
    facts.recordStart = header.recordStartTime;
    facts.monitoredBands = header.monitoredBands.size();
    facts.wifi = std::any_of(header.monitoredBands.begin(), header.monitoredBands.end(), [](const auto& band) {
        return overlapsWifi(band->getLeftBandEdgeKHz(), band->getRightBandEdgeKHz());
    });
    return in.position();
}

// The sections of the completed recording: each file's bytes with the walked message count in
// place of its own.
std::vector<recording::CompletedSection> sectionsOf(const std::vector<const WalkedStream*>& streams) {
    std::vector<recording::CompletedSection> sections;
    for (const WalkedStream* stream : streams)
        sections.push_back({stream->key, stream->fd.get(), stream->end, 4 + std::uint64_t{stream->stateLength},
                            stream->messages});
    return sections;
}

// The recording a name stands for. A symbolic link at the name stays a link: the completed file
// replaces the recording it points to, in its own folder beside its own stream files, never the
// link.
std::optional<std::string> recordingBehind(const std::string& name) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return name;
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) {
        kestorLog(LOG_LEVEL_WARNING, "Recording not recovered, the link at its name leads nowhere (errno %d): %s",
                  errno, name.c_str());
        return std::nullopt;
    }
    std::string path(resolved);
    std::free(resolved);
    kestorLog(LOG_LEVEL_INFO, "Recovery completes the recording the link %s points to: %s", name.c_str(),
              path.c_str());
    return path;
}

}  // namespace

RecoveryResult recoverRecording(const std::u16string& name16) {
    const std::optional<std::string> behind = recordingBehind(sarn::detail::toUtf8(name16));
    if (!behind)
        return RecoveryResult::FAILED;
    const std::string& path = *behind;
    const std::u16string path16 = sarn::detail::toU16(path);
    // The completed file replaces what is at the name: never a link put there since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        kestorLog(LOG_LEVEL_WARNING, "Recording not recovered, cannot open it (errno %d): %s", errno, path.c_str());
        return RecoveryResult::FAILED;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return RecoveryResult::FAILED;
    }
    struct FileCloser {
        std::FILE* file;
        ~FileCloser() { std::fclose(file); }
    } closer{file};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        kestorLog(LOG_LEVEL_WARNING, "Recording not recovered, not a regular file: %s", path.c_str());
        return RecoveryResult::FAILED;
    }
    // Held until the completed file has replaced this one: no writer, reader or second
    // recovery meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        kestorLog(LOG_LEVEL_INFO, "Recording not recovered, it is in use: %s", path.c_str());
        return held ? RecoveryResult::BUSY : RecoveryResult::FAILED;
    }
    HeaderFacts facts;
    bool closed = false;
    const std::optional<std::uint64_t> headerEnd =
        walkHeader(file, static_cast<std::uint64_t>(info.st_size), path, path16, facts, closed);
    const time32 recordStart = facts.recordStart;
    if (closed) {
        kestorLog(LOG_LEVEL_INFO, "Recording complete, nothing to recover: %s", path.c_str());
        return RecoveryResult::NOT_NEEDED;
    }
    if (!headerEnd)
        return RecoveryResult::FAILED;

    const std::optional<std::vector<StreamFileName>> streamFiles = findStreamFiles(path);
    if (!streamFiles)
        return RecoveryResult::FAILED;
    const std::vector<std::unique_ptr<WalkedStream>> streams = walkStreams(*streamFiles);
    std::vector<const WalkedStream*> sections;  // their files are deleted once the completed file is in place
    std::optional<std::uint32_t> newest;
    for (const auto& stream : streams) {
        if (!stream->opened)
            continue;
        // A writer's file holds its whole state from its first write: one that does not was
        // never a writer's, and it is the user's to keep.
        if (!stream->usable) {
            kestorLog(LOG_LEVEL_WARNING, "Recovery leaves %s as it is: it holds no stream data", stream->path.c_str());
            continue;
        }
        if (!writtenDuring(*stream, recordStart)) {
            kestorLog(LOG_LEVEL_WARNING, "Recovery leaves stream file %s: it is older than the recording, begun at %d",
                      stream->path.c_str(), recordStart);
            continue;
        }
        sections.push_back(stream.get());
        if (stream->newestTime)
            newest = std::max(newest.value_or(*stream->newestTime), *stream->newestTime);
    }
    // Bytes past the header without a stream file: a closed recording whose length word was
    // lost, not one whose writer was killed. Rebuilding it from nothing would drop its sections.
    if (sections.empty() && static_cast<std::uint64_t>(info.st_size) > *headerEnd) {
        kestorLog(LOG_LEVEL_WARNING,
                  "Recording not recovered, it holds %llu bytes past its header and no stream file of it; left as it "
                  "is: %s",
                  static_cast<unsigned long long>(info.st_size - static_cast<off_t>(*headerEnd)), path.c_str());
        return RecoveryResult::FAILED;
    }
    const std::uint32_t stopTime = newest.value_or(static_cast<std::uint32_t>(recordStart));
    const recording::CompletedRecording completed = recording::replaceWithCompletedRecording(
        path, fd, *headerEnd, stopTime, sectionsOf(sections), info.st_mode);
    if (completed.error == EOVERFLOW) {
        kestorLog(LOG_LEVEL_WARNING, "Recording not recovered, it does not fit its length field: %s", path.c_str());
        return RecoveryResult::FAILED;
    }
    if (completed.error != 0) {
        kestorLog(LOG_LEVEL_WARNING, "Recording not recovered, writing its completed file failed (errno %d): %s",
                  completed.error, path.c_str());
        return RecoveryResult::FAILED;
    }
    for (const WalkedStream* stream : sections)
        if (!recording::unlinkIfStillNamed(stream->path, stream->fd.get()))
            kestorLog(LOG_LEVEL_WARNING, "Recovered recording's stream file not deleted (errno %d): %s", errno,
                      stream->path.c_str());
    std::vector<std::uint32_t> keys;
    for (const WalkedStream* stream : sections)
        keys.push_back(stream->key);
    const StreamKindsFound kinds = findStreamKinds(keys, facts.monitoredBands, facts.wifi);
    if (kinds.missing.empty())
        kestorLog(LOG_LEVEL_INFO, "Recording recovered with %zu of %zu streams: %s", sections.size(), kinds.expected,
                  path.c_str());
    else
        kestorLog(LOG_LEVEL_WARNING, "Recording recovered with %zu of %zu streams, without its %s: %s",
                  sections.size(), kinds.expected, streamKindList(kinds.missing).c_str(), path.c_str());
    return RecoveryResult::RECOVERED;
}

}  // namespace kestor

#pragma once
// Writes a recording file while a live session runs: the header at once, then every message
// of each recorded stream into a data file of that stream beside the recording (base path +
// decimal stream key + ".dat"), and on close the streams' sections behind the header and the
// total length. It watches the size, the free disk space and the caller's limit and tells the
// application once when a stop criterion is met; the free space must hold another copy of the
// header and the stream files' bytes, which close needs, plus a margin. With each free-space query it checks
// that the recording's name still leads to the file it writes: the descriptors write on into a
// folder that was removed, so that is told as a write failure (ENOENT) at once, not at close.
//
// The header is written into a new file of the recorder's own beside the recording; every check
// (the file at the name not busy, free space, the settings file, the stream files' names, the
// header's write) runs before anything at the recording's name changes, so a refused or failed
// start leaves the file it would replace as it was. Once the stream files hold their streams'
// states the recording has begun (arm): the synced header file is renamed over the name. From
// then on the name holds the header with a length of 0 (a killed writer's recording, which
// recoverRecording, RecordingRecovery.h, completes from the stream files), and close writes the
// completed recording beside it and renames that over the name (CompletedRecording.h): the name
// never holds a part of either. A close that cannot write leaves the header and the stream
// files for the recovery; the stream files are deleted only once the completed file has the name.
// The file the recording replaces is held under an exclusive flock from writeHeader until the
// new one has its name, and the new one from then to close, which keeps other recorders,
// readers and recovery away.
//
// Nothing is written through a symbolic link: one at the recording's name is replaced by the
// recording (what it points to stays as it is), and the stream files are new files that never
// take a name already in use. What is deleted is only ever a file this recorder made, while it
// still has its name; stream files an earlier recording under the name left go once the new
// header is written.
//
// Threads: construction, writeHeader, addStream, arm, close and getCaptureInfo on the
// owner's thread; the stream writers run on whatever thread delivers their stream's messages
// (with that stream's lock held) and call addBytes.

#include "recording/FreeSpaceWatch.h"
#include "recording/RecordingSource.h"

#include "platform/files/FileReplacement.h"

#include <Kestor/KestorDataSets.h>
#include <Kestor/KestorTypes.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kestor {

class ServerStream;

// Results of writeHeader.
constexpr int RECORD_HEADER_WRITTEN = 0;
constexpr int RECORD_FILE_BUSY = 26;
constexpr int RECORD_OPEN_FAILED = 27;
constexpr int RECORD_LOW_DISK = 28;
constexpr int RECORD_SETTINGS_FILE_FAILED = 29;
constexpr int RECORD_HEADER_WRITE_FAILED = 30;
// A stream's data file could not be created (a name too long for the file system, a folder that
// refuses new files, or a name that holds a file the recorder did not make: EEXIST); from
// writeHeader with the keys of the streams to come, or from the session's startRecording after
// addStream. Nothing is left behind.
constexpr int RECORD_STREAM_FILE_FAILED = 41;

// Stop modes.
constexpr int RECORD_STOP_NO_LIMIT = 0;
constexpr int RECORD_STOP_MINUTES = 1;
constexpr int RECORD_STOP_MEGABYTES = 2;

constexpr std::uint64_t RECORD_MIN_FREE_BYTES = 10485760;   // to begin recording
constexpr std::uint64_t RECORD_MAX_BYTES = 524288000;       // 500 MB without a caller's limit
constexpr std::uint32_t RECORD_STOP_CODE = 3;               // with type 3 and the text below
inline constexpr char16_t RECORD_STOP_TEXT[] = u"Record stop criteria met";
// With type 3 and the text below, the error number in the second data word. Not an error of
// the session: the recording alone stops, the live session goes on.
constexpr std::uint32_t RECORD_WRITE_FAILED_CODE = 4;
inline constexpr char16_t RECORD_WRITE_FAILED_TEXT[] = u"Recording write failed";

// Room the final copy needs beyond the stream files' bytes: the sections' heads and the file
// system's own blocks.
constexpr std::uint64_t RECORD_CLOSE_MARGIN_BYTES = 1048576;

// What close left behind.
enum class RecordCloseResult {
    NOT_OPEN,    // no file: never created, or closed already
    DISCARDED,   // the header was never completed, or a write failed before any message was
                 // kept: the file and its stream files are deleted
    COMPLETED,   // the recording is complete; its stream files are deleted
    UNFINISHED,  // a write failed: the file holds its header with a length of 0 and the stream
                 // files stay, so recoverRecording completes it once the disk has room
    LOST,        // the file was deleted while it was written: nothing is left
};

// What the recorder asks of its surroundings; tests replace them.
struct RecorderEnvironment {
    // Bytes the caller may still write on the file system of the open file, or none when the
    // query fails. By default fileSystemFreeSpace.
    std::function<std::optional<std::uint64_t>(int descriptor)> freeSpace;
    // The clock; by default time().
    std::function<time32()> now;
    // The clock that paces the free-space queries; by default the steady clock.
    std::function<std::chrono::steady_clock::time_point()> monotonic;
};

// fstatvfs: f_bavail x f_frsize.
std::optional<std::uint64_t> fileSystemFreeSpace(int descriptor);

class RecordController {
public:
    class Callback;
    class cbFFT;
    class cbAQ;
    class cbInt;
    class cbWifi;

    // Keeps the arguments and derives the base path; opens nothing. path, settingsFile:
    // UTF-16 paths; configFiles: a null-ended list or null, copied. stopMode 1 counts stopLimit
    // in minutes, 2 in megabytes; any other mode has no caller's limit.
    RecordController(std::unique_ptr<RecordingSource> session, const char16_t* path, int stopMode, int stopLimit,
                     const char16_t* settingsFile, std::uint64_t headerTag, const char16_t* const* configFiles,
                     RecorderEnvironment environment = {});
    // The live session as its source.
    RecordController(KestorImpl* session, const char16_t* path, int stopMode, int stopLimit,
                     const char16_t* settingsFile, std::uint64_t headerTag, const char16_t* const* configFiles);
    // A recorder not closed closes first (its writers leave their streams, the file is
    // completed with the current time); a file whose header was not written is deleted.
    virtual ~RecordController();
    RecordController(const RecordController&) = delete;
    RecordController& operator=(const RecordController&) = delete;

    // Writes the recording's whole header into a new file beside its name: RECORD_HEADER_WRITTEN
    // or one of the codes 26-30 or RECORD_STREAM_FILE_FAILED after its log line. On failure
    // nothing is left and nothing at the name changed. streamKeys: the streams addStream will be
    // given; where the name of one's stream file holds a file that is not an earlier recording's
    // stream file, the recording is refused (RECORD_STREAM_FILE_FAILED, systemError EEXIST).
    int writeHeader(time32 recordStart, const std::vector<std::uint32_t>& streamKeys = {});
    // A writer for the stream (by its request type: FFT, AQ, interferer, 802.11, else its
    // state only): saves the state into the stream's data file, then subscribes. Nothing
    // before a successful writeHeader or after close.
    void addStream(ServerStream* stream);
    // The recording begins: its header file, synced, takes the recording's name, replacing what
    // was there (a link is replaced, not followed). From now on the stop criteria are checked and
    // write failures are told to the application (before, the caller learns of them from
    // writeFailed). 0, or the system error when the file could not take its name; the recording
    // has not begun then and discard leaves the name as it was.
    int arm();
    // Accounts bytes and checks the stop criteria; the writers call it. accounted: what the
    // recording's size counts (a message's length word and payload); written: what went into
    // the stream file (and what the final copy will need again).
    void addBytes(std::uint64_t accounted, std::uint64_t written);
    // Puts the completed recording at the name and closes; nothing without a file. On a failed
    // write the name keeps the header with a length of 0 and the stream files stay (UNFINISHED),
    // after a log line and the application's error notification; a recording that never began
    // leaves nothing (DISCARDED).
    RecordCloseResult close(time32 stopTime);
    // Deletes the recording and its stream files and closes: for a recording that cannot be
    // made. DISCARDED, or NOT_OPEN without a file.
    RecordCloseResult discard();
    // Progress into the caller's record (see KestorDataSets.h): the times, the size in KB,
    // the low-disk flag, no settings copy and this object's recording path.
    void getCaptureInfo(CaptureInfo* info);

    const std::u16string& recordingPath() const { return path16_; }
    // The recording path up to and with the last dot of its file name (the whole path without
    // one): stream files are named base + decimal key + ".dat".
    const std::string& basePath() const { return basePath_; }
    std::uint64_t totalLength();
    bool lowDisk();
    bool writeFailed();
    // The system error number of the first failure to create or write the recording or one of
    // its stream files (EEXIST: a file the recorder did not make holds a stream file's name); 0
    // without one.
    int systemError();

private:
    // Logs the failure once per writer and tells the application once per recording.
    void reportWriteFailure(const char* what, const std::string& path, int error);
    // Opens the file at the name, if any, and takes its lock; 0 or the error.
    int holdReplacedFile();
    void releaseReplacedFile();
    // The header's own file beside the name; 0 or the error.
    int createNewFile();
    // Deletes the header's file (while it is still this recorder's) and lets the name go.
    void dropNewFile();
    int openFailed(int error);
    int writeWholeHeader(time32 recordStart);
    int begin();
    // The first of the keys' stream-file names that holds anything; empty without one.
    std::string takenStreamFileName(const std::vector<std::uint32_t>& keys) const;
    int refuseTakenStreamFileName(const std::string& taken);
    // Deletes the file's current name while it is still this recorder's file.
    void unlinkFile();
    bool stopCriteriaHold(std::uint64_t total, bool roomForClose, time32 now) const;
    RecordCloseResult finish(time32 stopTime);
    void leaveForRecovery();
    void removeStreamFiles();
    void discardFile();
    bool anyMessageKept() const;
    time32 now() const;

    std::unique_ptr<RecordingSource> session_;
    std::u16string path16_;
    std::string path_;
    std::string basePath_;
    std::string settingsFile_;
    std::vector<std::string> configFiles_;
    int stopMode_;
    std::int64_t stopLimit_;
    std::uint64_t headerTag_;
    RecorderEnvironment environment_;

    int fd_ = -1;
    int replaced_ = -1;  // the file at the name, held until the new one takes it
    platform::FileReplacement newFile_;  // the header's own file, until it takes the name
    bool replacesLink_ = false;
    bool begun_ = false;
    time32 recordStart_ = 0;
    std::uint64_t headerLength_ = 0;

    std::mutex lock_;  // the fields below
    time32 stopTime_ = 0;
    bool closed_ = false;
    std::uint64_t totalLength_ = 0;
    std::uint64_t streamBytes_ = 0;
    recording::FreeSpaceWatch freeSpace_;
    bool stopped_ = true;
    bool armed_ = false;
    bool stopNotified_ = false;
    bool headerWritten_ = false;
    bool lowDisk_ = false;
    bool writeFailed_ = false;
    bool nameLost_ = false;  // set by the free-space query
    std::string fileName_;   // fd_'s name: its own beside the recording's until it has begun
    int systemError_ = 0;

    std::vector<std::unique_ptr<Callback>> writers_;
};

}  // namespace kestor

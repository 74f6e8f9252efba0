#include "recording/RecordStreamWriters.h"

#include "recording/RecordingFormat.h"
#include "recording/StreamFileNames.h"
#include "streams/ServerStream.h"
#include "support/KestorLog.h"

#include <Sarn/DiskIOTransfer.h>
#include <Sarn/StreamMsg.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kestor {

namespace {

constexpr unsigned PAYLOAD_MAJOR = recording::CURRENT_MAJOR;
constexpr unsigned PAYLOAD_MINOR = recording::CURRENT_MINOR;
constexpr std::size_t LENGTH_WORD_OFFSET = 4;

bool writeU32(std::FILE* file, std::uint32_t value) {
    sarn::DiskIOTransfer t(sarn::fileWrite, file, "recording stream file");
    t.u32(value);
    return t.ok();
}

}  // namespace

RecordController::Callback::Callback(RecordController& controller, ServerStream* stream, std::uint32_t key,
                                     std::string path)
    : controller_(controller), stream_(stream), key_(key), path_(std::move(path)) {
    // State length, state and a message count of 0, serialised first: the new file gets them
    // with its first write, so a file of a writer always holds its whole state.
    std::FILE* mem = memory_.file();
    if (mem == nullptr || !writeU32(mem, 0)) {
        fail("Cannot write stream state", ENOMEM);
        return;
    }
    stream_->save(mem);
    const bool countWritten = writeU32(mem, 0);
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!countWritten || !memory_.contents(data, size) || size < recording::MIN_SECTION_BODY_BYTES) {
        fail("Cannot write stream state", ENOMEM);
        return;
    }
    stateLength_ = static_cast<std::uint32_t>(size - recording::MIN_SECTION_BODY_BYTES);
    recording::putLe32(data, stateLength_);

    // A new file only, and no link followed: what has the name already is not this writer's.
    // The stream files an earlier recording under the same name left are gone by now
    // (writeHeader); one that a live writer holds (another recording of the same base path),
    // or any file of the user's, stays as it is.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd_ < 0) {
        const int error = errno;
        fail(error == EEXIST ? "Stream data file not created, its name holds a file the recorder did not make"
                             : "Cannot create stream data file",
             error);
        return;
    }
    owned_ = true;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        fail("Cannot create stream data file", errno == EWOULDBLOCK ? EBUSY : errno);
        return;
    }
    if (!appendBytes(data, size, "Cannot write stream state"))
        return;
    controller_.addBytes(size, size);
}

RecordController::Callback::~Callback() {
    if (fd_ >= 0)
        ::close(fd_);
}

StreamMsg* RecordController::Callback::message() const {
    return reinterpret_cast<StreamMsg*>(word2);
}

bool RecordController::Callback::appendBytes(const std::uint8_t* data, std::size_t size, const char* what) {
    if (failed_ || fd_ < 0)
        return false;
    if (!recording::writeAll(fd_, data, size)) {
        const int error = errno;
        // What was cut goes again, so the file keeps whole messages only.
        if (::ftruncate(fd_, static_cast<off_t>(fileEnd_)) == 0)
            ::lseek(fd_, static_cast<off_t>(fileEnd_), SEEK_SET);
        fail(what, error);
        return false;
    }
    fileEnd_ += size;
    return true;
}

void RecordController::Callback::fail(const char* what, int error) {
    if (failed_)
        return;
    failed_ = true;
    controller_.reportWriteFailure(what, path_, error);
}

template <typename Serialise>
void RecordController::Callback::append(std::int32_t time, Serialise&& serialise) {
    if (failed_ || !memory_.rewind())
        return;
    std::FILE* mem = memory_.file();
    if (!writeU32(mem, static_cast<std::uint32_t>(time)) || !writeU32(mem, 0) || !serialise(mem)) {
        kestorLog(LOG_LEVEL_ERROR, "Stream message could not be serialised for recording; dropped: %s",
                  path_.c_str());
        return;
    }
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!memory_.contents(data, size) || size < recording::MESSAGE_HEAD_BYTES)
        return;
    recording::putLe32(data + LENGTH_WORD_OFFSET,
                       static_cast<std::uint32_t>(size - recording::MESSAGE_HEAD_BYTES));
    if (!appendBytes(data, size, "Cannot write stream message"))
        return;
    ++messageCount_;
    // The size counts the length word and the payload, not the time.
    controller_.addBytes(size - LENGTH_WORD_OFFSET, size);
}

void RecordController::cbFFT::notify() {
    // Virtual: the high-definition message writes its own layout.
    auto* fft = dynamic_cast<HwFftData*>(message());
    if (fft != nullptr)
        append(fft->timestamp,
               [fft](std::FILE* mem) { return fft->diskIO(sarn::fileWrite, mem, PAYLOAD_MAJOR, PAYLOAD_MINOR); });
}

void RecordController::cbAQ::notify() {
    auto* aq = dynamic_cast<SmcAqData*>(message());
    if (aq != nullptr)
        append(aq->timestamp,
               [aq](std::FILE* mem) { return aq->diskIO(sarn::fileWrite, mem, PAYLOAD_MAJOR, PAYLOAD_MINOR); });
}

void RecordController::cbInt::notify() {
    auto* event = dynamic_cast<InterfererEventData*>(message());
    if (event != nullptr)
        append(event->timestamp, [event](std::FILE* mem) {
            return event->diskIO(sarn::fileWrite, mem, PAYLOAD_MAJOR, PAYLOAD_MINOR);
        });
}

void RecordController::cbWifi::notify() {
    auto* event = dynamic_cast<Wifi802EventData*>(message());
    if (event != nullptr)
        append(event->timestamp, [event](std::FILE* mem) {
            return event->diskIO(sarn::fileWrite, mem, PAYLOAD_MAJOR, PAYLOAD_MINOR);
        });
}

std::unique_ptr<RecordController::Callback> makeStreamWriter(RecordController& controller, ServerStream* stream,
                                                             const std::string& recordingPath) {
    const std::uint32_t key = stream->streamKey();
    std::string path = recording::streamFilePath(recordingPath, key);
    switch (stream->requestType()) {
    case sarn::HW_FFT:
        return std::make_unique<RecordController::cbFFT>(controller, stream, key, std::move(path));
    case sarn::AQ:
        return std::make_unique<RecordController::cbAQ>(controller, stream, key, std::move(path));
    case sarn::INTERFERER:
        return std::make_unique<RecordController::cbInt>(controller, stream, key, std::move(path));
    case sarn::WIFI802_EVENT:
        return std::make_unique<RecordController::cbWifi>(controller, stream, key, std::move(path));
    default:
        return std::make_unique<RecordController::Callback>(controller, stream, key, std::move(path));
    }
}

}  // namespace kestor

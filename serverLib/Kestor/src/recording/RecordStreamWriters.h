#pragma once
// The writer of one recorded stream: its data file beside the recording holds the state
// length S, the state, a message count (always 0: the completed recording's section gets the
// real one) and the messages, each time, payload length and payload. A message is serialised into memory first and reaches the file with one
// write, so a killed process leaves whole messages and at most one cut one at the end.

#include "recording/MemoryStream.h"
#include "recording/RecordController.h"

#include <Kestor/KestorCallbacks.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class StreamMsg;

namespace kestor {

class RecordController::Callback : public NotificationCallback {
public:
    // Creates the data file, new (O_EXCL: a file already at the name is left as it is and
    // fails the writer with EEXIST), under an exclusive flock, writes the stream's state into
    // it with one write and accounts it; the caller subscribes afterwards. ready() tells
    // whether it worked. path: the recording's base path + key + ".dat".
    Callback(RecordController& controller, ServerStream* stream, std::uint32_t key, std::string path);
    ~Callback() override;  // closes the data file; deleting it is close's job
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;

    // A stream of any other kind records its state only.
    void notify() override {}

    bool ready() const { return fd_ >= 0 && !failed_; }
    // The data file is this writer's (it created it): only then may it be deleted, and only
    // while descriptor() still has that name.
    bool ownsFile() const { return owned_; }
    ServerStream* stream() const { return stream_; }
    std::uint32_t key() const { return key_; }
    const std::string& path() const { return path_; }
    std::uint32_t stateLength() const { return stateLength_; }
    std::uint32_t messageCount() const { return messageCount_; }
    std::uint64_t fileSize() const { return fileEnd_; }
    int descriptor() const { return fd_; }

protected:
    // The message of a notification (the second data word), or null.
    StreamMsg* message() const;
    // Serialises time, a length word and the payload into memory and appends them with one
    // write; serialise writes the payload into the memory file.
    template <typename Serialise>
    void append(std::int32_t time, Serialise&& serialise);

private:
    bool appendBytes(const std::uint8_t* data, std::size_t size, const char* what);
    void fail(const char* what, int error);

    RecordController& controller_;
    ServerStream* stream_;
    std::uint32_t key_;
    std::string path_;
    int fd_ = -1;
    std::uint32_t stateLength_ = 0;
    std::uint32_t messageCount_ = 0;
    std::uint64_t fileEnd_ = 0;
    bool failed_ = false;
    bool owned_ = false;
    MemoryStream memory_;
};

class RecordController::cbFFT final : public RecordController::Callback {
public:
    using Callback::Callback;
    void notify() override;
};

class RecordController::cbAQ final : public RecordController::Callback {
public:
    using Callback::Callback;
    void notify() override;
};

class RecordController::cbInt final : public RecordController::Callback {
public:
    using Callback::Callback;
    void notify() override;
};

class RecordController::cbWifi final : public RecordController::Callback {
public:
    using Callback::Callback;
    void notify() override;
};

// The writer for the stream's request type.
std::unique_ptr<RecordController::Callback> makeStreamWriter(RecordController& controller, ServerStream* stream,
                                                             const std::string& recordingPath);

}  // namespace kestor

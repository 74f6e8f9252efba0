#pragma once
// One live stream as the pre-record buffer sees it: a listener that keeps a deep copy of every
// message the stream delivers, and, for the replay's recorder, a stream whose saved state is a
// range of a snapshot file and whose messages are the buffered copies.

#include "fifo/FifoController.h"
#include "streams/ServerStream.h"

#include <Kestor/KestorCallbacks.h>

#include <cstdio>
#include <list>
#include <memory>
#include <mutex>

class StreamMsg;

namespace kestor {

// Frees a message the way its library wants it freed.
struct ReleaseMessage {
    void operator()(StreamMsg* message) const;
};
using OwnedMessage = std::unique_ptr<StreamMsg, ReleaseMessage>;

// A deep copy of the message by the live stream's request type: hardware FFT (high-definition
// or not, by the message's own type), AQ, interferer and 802.11 messages; null for any other
// type, a null message or a message of another class.
OwnedMessage copyStreamMessage(int requestType, const StreamMsg* message);

class FifoController::StreamData final : public NotificationCallback, public ServerStream {
public:
    // Subscribes to the live stream.
    explicit StreamData(ServerStream* live);
    // Unsubscribes and frees the buffered messages.
    ~StreamData() override;
    StreamData(const StreamData&) = delete;
    StreamData& operator=(const StreamData&) = delete;

    // --- As the live stream's listener (its delivery thread, under its lock) ---
    void notify() override;

    // --- As a stream a recorder records ---
    int requestType() override { return type_; }
    std::uint32_t streamKey() override { return key_; }
    // The source range of the snapshot file, in pieces of at most 4096 bytes.
    void save(std::FILE* file) override;
    void addListener(NotificationCallback* listener) override;
    void removeListener(NotificationCallback* listener) override;

    // --- For the controller ---
    // The live stream's state into the file.
    void writeState(std::FILE* file) { live_->save(file); }
    // Where save reads from; null detaches.
    void setSource(std::FILE* file, std::uint32_t offset, std::uint32_t length);
    // Every buffered message, oldest first, to the listener.
    void replayInto();
    // Drops the buffered messages not after t.
    void trim(time32 t);
    std::size_t bufferedCount();

private:
    ServerStream* live_;
    const int type_;
    const std::uint32_t key_;

    std::mutex lock_;  // everything below
    NotificationCallback* listener_ = nullptr;
    std::FILE* source_ = nullptr;
    std::uint32_t sourceLength_ = 0;
    std::uint32_t sourceOffset_ = 0;
    std::list<OwnedMessage> messages_;
};

}  // namespace kestor

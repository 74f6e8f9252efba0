/*
 * Buffers copies of a live stream's messages so that they can be replayed later to another
 * listener. On the live side, notify copies the message that word2 points at and appends it to a
 * list, which trim shortens from the old end. On the replay side, save hands out the state range
 * given by setSource, and replayInto then sends the list to the one registered listener. The two
 * sides may run on different threads and share the list, the listener and the source range, all
 * under lock_.
 */
#include "fifo/StreamData.h"

#include "support/KestorLog.h"

#include <Sarn/StreamMsg.h>

#include <algorithm>
#include <array>

namespace kestor {

namespace {

constexpr std::size_t COPY_PIECE_BYTES = 4096;

// A message of another class fails the cast and gives a null copy instead of a misread one.
template <typename Message>
OwnedMessage copyAs(const StreamMsg* message) {
    const auto* typed = dynamic_cast<const Message*>(message);
    return OwnedMessage(typed != nullptr ? new Message(*typed) : nullptr);
}

}  // namespace

void ReleaseMessage::operator()(StreamMsg* message) const {
    if (message != nullptr)
        message->release();
}

OwnedMessage copyStreamMessage(int requestType, const StreamMsg* message) {
    if (message == nullptr)
        return nullptr;
    // The message classes' copies are deep: point bytes, arrays and channel map by value.
    switch (requestType) {
    // One request type carries two message classes here, so the class of the message itself picks
    // the copy.
    case sarn::HW_FFT:
        if (dynamic_cast<const HwFftHDData*>(message) != nullptr)
            return copyAs<HwFftHDData>(message);
        return copyAs<HwFftData>(message);
    case sarn::AQ:
        return copyAs<SmcAqData>(message);
    case sarn::INTERFERER:
        return copyAs<InterfererEventData>(message);
    case sarn::WIFI802_EVENT:
        return copyAs<Wifi802EventData>(message);
    default:
        return nullptr;
    }
}

FifoController::StreamData::StreamData(ServerStream* live)
    : live_(live), type_(live->requestType()), key_(live->streamKey()) {
    // Subscribing comes last because a delivery may follow at once, and notify needs type_ and the
    // list ready.
    live_->addListener(this);
}

FifoController::StreamData::~StreamData() {
    // Once this returns the live stream never calls notify again (its lock is held for a delivery).
    live_->removeListener(this);
}

void FifoController::StreamData::notify() {
    // The copy is made before lock_ is taken, so a replay or trim waits only for the append. Types
    // that cannot be copied are dropped.
    OwnedMessage copy = copyStreamMessage(type_, reinterpret_cast<const StreamMsg*>(word2));
    if (copy == nullptr)
        return;
    std::lock_guard guard(lock_);
    messages_.push_back(std::move(copy));
}

void FifoController::StreamData::save(std::FILE* file) {
    std::lock_guard guard(lock_);
    // A zero length or a detached source writes nothing and is not reported as an error.
    if (sourceLength_ == 0 || source_ == nullptr || file == nullptr)
        return;
    if (std::fseek(source_, static_cast<long>(sourceOffset_), SEEK_SET) != 0) {
        kestorLog(LOG_LEVEL_ERROR, "Cannot read the saved state of stream %u from its snapshot.", key_);
        return;
    }
    std::array<char, COPY_PIECE_BYTES> piece;
    // A range of 10000 bytes goes out as pieces of 4096, 4096 and 1808. The lock is held
    // throughout, so setSource cannot swap the file halfway.
    std::uint32_t left = sourceLength_;
    while (left > 0) {
        const std::size_t want = std::min<std::size_t>(left, piece.size());
        const std::size_t got = std::fread(piece.data(), 1, want, source_);
        if (got > 0 && std::fwrite(piece.data(), 1, got, file) != got)
            return;  // the recorder sees the stream error and reports it
        // Whatever was read has already been written by now. If 10000 bytes were left and 1000
        // came, the log says 9000 short.
        if (got != want) {
            kestorLog(LOG_LEVEL_ERROR, "Snapshot of stream %u ends %u bytes short.", key_,
                      static_cast<unsigned>(left - got));
            return;
        }
        left -= static_cast<std::uint32_t>(got);
    }
}

void FifoController::StreamData::addListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    listener_ = listener;
}

void FifoController::StreamData::removeListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    // A late removal by a former listener must not drop the one that replaced it.
    if (listener_ == listener)
        listener_ = nullptr;
}

void FifoController::StreamData::setSource(std::FILE* file, std::uint32_t offset, std::uint32_t length) {
    std::lock_guard guard(lock_);
    source_ = file;
    sourceOffset_ = offset;
    sourceLength_ = file != nullptr ? length : 0;
}

void FifoController::StreamData::replayInto() {
    std::lock_guard guard(lock_);
    if (listener_ == nullptr)
        return;
    // The listener borrows each message through word2 while the list keeps ownership. It runs
    // under lock_, so it must not call back into this object's locking methods.
    for (const OwnedMessage& message : messages_) {
        listener_->word2 = reinterpret_cast<std::uintptr_t>(message.get());
        listener_->notify();
    }
    // Leaves no pointer behind to a message that trim may free.
    listener_->word2 = 0;
}

void FifoController::StreamData::trim(time32 t) {
    std::lock_guard guard(lock_);
    // Stops at the first message newer than t, so it relies on arrival order being time order.
    while (!messages_.empty() && messages_.front()->timestamp <= t)
        messages_.pop_front();
}

std::size_t FifoController::StreamData::bufferedCount() {
    std::lock_guard guard(lock_);
    return messages_.size();
}

}  // namespace kestor

/*
 * Turns Geiger messages from the sensor into a small table of readings that other threads can
 * copy. The constructor encodes the target into the request's fields and opens the stream. After
 * that writeStreamMsg replaces the table with each message, and notify handles status codes and
 * the end of the stream. lock_ guards the table, the status, the callback pointer and the stream
 * handle between the delivery thread and the owner.
 */
#include "location/GeigerRequestImpl.h"

#include "streams/StreamEnd.h"
#include "support/StatusCallback.h"

#include <algorithm>

namespace kestor {

namespace {

constexpr char16_t MESSAGE_AVAILABLE[] = u"Message available";
constexpr int MAC_BYTES = 6;
constexpr int CHANNEL_SHIFT = 48;

// Ids other than 1 and 2 become kind 0.
int readingKind(std::uint32_t id) { return id == 1 || id == 2 ? static_cast<int>(id) : 0; }

}  // namespace

GeigerRequestImpl::GeigerRequestImpl(Sarn* protocol, DeviceType type, std::int64_t instanceId,
                                     StatusCallback* forwarder, DeviceFinderCallback* callback)
    : forwarder_(forwarder), callback_(callback) {
    const auto id = static_cast<std::uint64_t>(instanceId);
    if (type == WIFI_STATION) {
        // The station's MAC sits in the id's six lowest bytes, first byte lowest; its
        // channel in MHz in the two highest.
        wifiMode = 1;
        targetId = 0;
        // For id 0x096C665544332211 the loop gives mac 11 22 33 44 55 66, and the shift below
        // gives channel 0x096C, which is 2412.
        for (int b = 0; b < MAC_BYTES; ++b)
            mac[b] = static_cast<std::uint8_t>(id >> (8 * b));
        channelMHz = static_cast<std::uint16_t>(id >> CHANNEL_SHIFT);
    } else {
        wifiMode = 0;
        targetId = static_cast<std::uint32_t>(id);
    }
    if (callback_ != nullptr) {
        callback_->type = NOTIFY_DATA;
        callback_->code = 0;
        callback_->setMsg(MESSAGE_AVAILABLE);
    }
    // The target fields are filled in before the session receives the request. lock_ is not held
    // across the call, so a delivery on another thread during it would not block on the lock.
    SarnStream* stream = protocol != nullptr ? protocol->createEventStream(this) : nullptr;
    std::lock_guard guard(lock_);
    stream_.open(stream);
    status_ = stream != nullptr ? STREAM_OPEN_NO_DATA : STREAM_NOT_OPEN;
}

GeigerRequestImpl::~GeigerRequestImpl() { closeStream(); }

bool GeigerRequestImpl::writeStreamMsg(StreamMsg* message) {
    const auto* geiger = dynamic_cast<const GeigerEventData*>(message);
    if (geiger == nullptr)
        return true;
    std::lock_guard guard(lock_);
    if (stream_.isClosed())
        return true;
    // Entries past MAX_READINGS are ignored: of 14, the first 10 are kept. An empty message sets
    // the count to 0 and the status back to open without data.
    readingCount_ = static_cast<int>(std::min<std::size_t>(geiger->entries.size(), MAX_READINGS));
    for (int k = 0; k < readingCount_; ++k) {
        const GeigerEntry& entry = geiger->entries[static_cast<std::size_t>(k)];
        readings_[static_cast<std::size_t>(k)] = DeviceTxValue{readingKind(entry.id), entry.a, entry.b, geiger->timestamp};
    }
    status_ = readingCount_ > 0 ? STREAM_DATA_AVAILABLE : STREAM_OPEN_NO_DATA;
    // The callback runs under lock_, so once closeStream has cleared callback_ no call to it is
    // still running. For the same reason it must not call back into this request's locking
    // methods.
    if (callback_ != nullptr)
        callback_->notify();
    return true;
}

void GeigerRequestImpl::notify(const SarnNotification* notification) {
    if (notification == nullptr)
        return;
    // Codes that do not end the stream are passed on without taking lock_ and leave the status
    // alone.
    if (!endsStream(notification->code)) {
        if (forwarder_ != nullptr)
            forwarder_->forward(*notification);
        return;
    }
    // The handle stays until closeStream: the owner closes it.
    std::lock_guard guard(lock_);
    status_ = STREAM_NOT_OPEN;
    if (callback_ != nullptr)
        callback_->streamClosed();
}

int GeigerRequestImpl::copyReadings(DeviceTxValue* out, int max) {
    std::lock_guard guard(lock_);
    if (out == nullptr || max <= 0)
        return 0;
    const int count = std::min(max, readingCount_);
    std::copy_n(readings_.begin(), count, out);
    return count;
}

int GeigerRequestImpl::readingCount() {
    std::lock_guard guard(lock_);
    return readingCount_;
}

int GeigerRequestImpl::status() {
    std::lock_guard guard(lock_);
    return status_;
}

time32 GeigerRequestImpl::lastUpdate() {
    std::lock_guard guard(lock_);
    // The readings of a message share its timestamp, so the first one speaks for the table.
    return readingCount_ > 0 ? readings_[0].time : 0;
}

void GeigerRequestImpl::closeStream() {
    SarnStream* stream = nullptr;
    {
        std::lock_guard guard(lock_);
        callback_ = nullptr;
        status_ = STREAM_NOT_OPEN;
        // The handle is taken out under the lock but closed after it is released. Closing waits
        // for a delivery in flight, and that delivery may itself be waiting for lock_.
        stream = stream_.take();
    }
    StreamHandle::close(stream);
}

}  // namespace kestor

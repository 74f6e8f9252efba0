// The delivery thread: queued notifications to their callbacks and queued stream messages
// to their requests, outside the session lock.

#include "session/SensorSarn.h"

#include "streams/SensorSarnStream.h"

#include <system_error>

namespace sarn::detail {

void SensorSarn::wakeDelivery() {
    // A session that never has anything to deliver (one that is never opened) holds no thread.
    if (!deliveryThread_.joinable() && running_) {
        try {
            deliveryThread_ = std::thread([this] { deliveryLoop(); });
        } catch (const std::system_error& e) {
            // The work stays queued for the next wake.
            log(&log_, LOG_ERROR, 0xF8050000, "Failed to create the delivery thread, %s", e.what());
            return;
        }
    }
    wake_.set();
}

void SensorSarn::deliveryLoop() {
    for (;;) {
        wake_.wait();
        if (!running_)
            return;
        std::unique_lock<std::mutex> cs(lock_.criticalSection());
        deliverNotifications(cs);
        deliverMessages(cs);
        if (notifications_.empty())
            wake_.reset();
        if (!running_)
            return;
    }
}

void SensorSarn::deliverNotifications(std::unique_lock<std::mutex>& cs) {
    // One at a time, so that a stream closed meanwhile drops what is still queued for it.
    while (!notifications_.empty() && running_) {
        QueuedNotification n = notifications_.front();
        notifications_.pop_front();
        if (n.streamSerial != 0) {
            StreamLink* link = nullptr;
            for (StreamLink* l : links_)
                if (l->serial == n.streamSerial)
                    link = l;
            bool closed = !link || link->state == LinkState::Closed;
            if (closed && !n.closeCode)
                continue;
        }
        deliveringSerial_ = n.streamSerial;
        cs.unlock();
        n.target->notify(&n.record);
        cs.lock();
        deliveringSerial_ = 0;
        deliveryDone_.notify_all();
    }
}

void SensorSarn::deliverMessages(std::unique_lock<std::mutex>& cs) {
    while (!messages_.empty()) {
        StreamLink* link = nullptr;
        for (StreamLink* l : links_)
            if (l->serial == messages_.front().streamSerial)
                link = l;
        // An opening stream holds back its messages, and every later one with them.
        if (link && link->state == LinkState::Opening)
            return;
        QueuedMessage node = std::move(messages_.front());
        messages_.pop_front();
        if (!running_ || !link || link->state != LinkState::Open)
            continue;  // released by the node's deleter
        auto* stream = static_cast<SensorSarnStream*>(link);
        if (!node.message && !(node.message = decodeFor(*stream, node.raw.data(), node.raw.size())))
            continue;
        if (handleNicStatus(cs, node.message.get()))
            continue;
        // The stream's request now: updateRequest may have replaced the one it had.
        SarnStreamRequest* request = stream->request;
        if (!request)
            continue;
        deliveringSerial_ = node.streamSerial;
        StreamMsg* message = node.message.release();
        cs.unlock();
        bool done = request->writeStreamMsg(message);
        cs.lock();
        deliveringSerial_ = 0;
        deliveryDone_.notify_all();
        if (done)
            message->release();
        if (!running_)
            return;
    }
}

void SensorSarn::queueMessage(StreamLink* link, MessagePtr message) {
    QueuedMessage node;
    node.streamSerial = link->serial;
    node.message = std::move(message);
    bool wasEmpty = messages_.empty();
    messages_.push_back(std::move(node));
    if (wasEmpty)
        wakeDelivery();
}

void SensorSarn::queueRawMessage(StreamLink* link, const std::uint8_t* message, std::size_t length) {
    QueuedMessage node;
    node.streamSerial = link->serial;
    node.raw.assign(message, message + length);
    bool wasEmpty = messages_.empty();
    messages_.push_back(std::move(node));
    if (wasEmpty)
        wakeDelivery();
}

}  // namespace sarn::detail

#pragma once
// The channel summary cache on the session's real 802.11 request: a session whose BSS buffer
// is the request's own (walked in place) or one that only offers the copy, as foreign buffers do.
#include "CacheFakes.h"
#include "../kestor-events/EventFakes.h"

#include "events/Wifi802RequestImpl.h"

#include <cstring>

namespace cachestest {

class CopyOnlyBssBuffer final : public BssBuffer {
public:
    explicit CopyOnlyBssBuffer(BssBuffer* inner) : inner_(inner) {}
    void close() override {
        inner_->close();
        delete this;
    }
    kestor::StreamStatus status() override { return inner_->status(); }
    int size() override { return inner_->size(); }
    void disable() override { inner_->disable(); }
    int cpyBss(Bss* out, int max) override { return inner_->cpyBss(out, max); }
    int getBssCount() override { return inner_->getBssCount(); }

private:
    BssBuffer* inner_;
};

class RequestSession : public CacheSession {
public:
    // Monitors the request's channels 1-11.
    explicit RequestSession(const std::vector<Channel>& monitored) { channels = monitored; }
    BssBuffer* openBssBuffer(NotificationCallback* callback) override {
        auto* own = new kestor::BssBufferImpl(request, callback);
        return copyOnly ? static_cast<BssBuffer*>(new CopyOnlyBssBuffer(own)) : own;
    }
    kestor::Wifi802RequestImpl* request = nullptr;
    bool copyOnly = false;
};

inline Wifi802EventData wifiEvent(std::uint32_t kind, std::uint8_t tail, int channel, float rssi,
                                  std::int32_t time) {
    Wifi802EventData e;
    e.kind = kind;
    e.macValid = 1;
    const std::uint8_t mac[6] = {0x00, 0x1A, 0x6B, 0xA0, 0x20, tail};
    std::memcpy(e.mac, mac, 6);
    e.channelId = static_cast<std::uint32_t>(channel);
    e.channelMHz = static_cast<std::uint32_t>(2407 + 5 * channel);
    e.rssi = rssi;
    e.timestamp = time;
    return e;
}

}  // namespace cachestest

#pragma once
// The small callbacks monitoring start makes: the software sweeps' view of their session, the
// per-channel notification that feeds the channel summary from a channel's duty-cycle buffer,
// and the per-band notification on each duty-cycle request.

#include "caches/ChannelSummaryCache.h"
#include "sweeps/SweepSessionLinks.h"

#include <Kestor/KestorCallbacks.h>

#include <atomic>
#include <cstdint>

class KestorImpl;

namespace kestor {

class SessionSweepLinks final : public SweepSessionLinks {
public:
    explicit SessionSweepLinks(KestorImpl& session) : session_(session) {}

    time32 currentTime() override;
    int openSoftwareStreamCount() override;
    // The session's wrapper takes the buffer off its list (session/ListedBuffers.h).
    void bufferClosed(KestorStream*) override {}
    void pvtStreamClosed() override;

private:
    KestorImpl& session_;
};

// Tells the channel summary of a channel's new duty-cycle point. It stays silent until armed:
// the session arms it once every channel's buffer is in the map the summary reads.
class ChannelSummarySmcNotification final : public NotificationCallback {
public:
    ChannelSummarySmcNotification(int channel, std::int64_t centreHz, ChannelSummaryCache* cache)
        : channel_(channel), centreHz_(centreHz), cache_(cache) {}

    void arm() { armed_.store(true, std::memory_order_release); }
    void notify() override {
        if (armed_.load(std::memory_order_acquire))
            cache_->onAqPoint(channel_, centreHz_);
    }

private:
    const int channel_;
    const std::int64_t centreHz_;
    ChannelSummaryCache* const cache_;
    std::atomic<bool> armed_{false};
};

// Subscribed to a band's duty-cycle request. The channel summary reads the band's points
// through the channels' buffers, so there is nothing for it to do.
class BandDutyCycleNotification final : public NotificationCallback {
public:
    void notify() override {}
};

}  // namespace kestor

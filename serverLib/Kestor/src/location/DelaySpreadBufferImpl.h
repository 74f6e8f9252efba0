#pragma once
// Keeps the last delay-spread reading of one device. It listens to the 802.11 request but
// accepts only notifications that carry a DelaySpreadSample (word2 == DELAY_SPREAD_SAMPLE):
// other listeners' records there have another layout.

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDataSets.h>

#include <cstdint>
#include <functional>
#include <mutex>

namespace kestor {

// Tag in a notification's word2 saying that word1 points at a DelaySpreadSample.
constexpr std::uintptr_t DELAY_SPREAD_SAMPLE = 0x44535052;  // "DSPR"

struct DelaySpreadSample {
    int count = 0;  // readings behind the values; below 1 means none yet
    std::uint32_t deviceId = 0;
    std::uint16_t values[2] = {};
    std::uint8_t bytes[16] = {};
};

class DelaySpreadBufferImpl final : public DelaySpreadBuffer, public NotificationCallback {
public:
    // unsubscribe (may be empty) is called with this listener before the buffer goes.
    DelaySpreadBufferImpl(std::uint32_t deviceId, NotificationCallback* callback,
                          std::function<void(NotificationCallback*)> unsubscribe = {});
    ~DelaySpreadBufferImpl() override;
    DelaySpreadBufferImpl(const DelaySpreadBufferImpl&) = delete;
    DelaySpreadBufferImpl& operator=(const DelaySpreadBufferImpl&) = delete;

    bool isOpen() override { return true; }
    bool getDelaySpread(DelaySpread* out) override;
    // Delivery thread: word1 and word2 were written by the notifier.
    void notify() override;

private:
    NotificationCallback* callback_;
    std::mutex lock_;
    DelaySpread record_;
    std::uint32_t deviceId_;
    std::function<void(NotificationCallback*)> unsubscribe_;
};

}  // namespace kestor

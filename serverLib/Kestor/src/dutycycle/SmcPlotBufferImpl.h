#pragma once
// The console's duty-cycle plot buffer on a band's request (spans up to 14400 s) or its
// aggregates (longer spans). It borrows its source until disable or close; the session disables
// it before the source goes.

#include "dutycycle/SmcAqCache.h"

#include <Kestor/KestorBuffers.h>

#include <condition_variable>
#include <mutex>

namespace kestor {

class SmcPlotBufferImpl final : public SmcPlotBuffer {
public:
    // The callback is already among the source's listeners; disable takes it out. A negative
    // channel is taken as the whole band (0).
    SmcPlotBufferImpl(SmcAqCache* source, int bandId, int channel, std::int64_t spanSeconds, int statKind,
                      NotificationCallback* callback);

    // SmcPlotBuffer
    int cpyRange(SmcAqStats* out, int max) override;
    void cpyLast(SmcAqStats* out) override;
    int getChannel() override;
    std::int64_t getSpan() override { return span_; }
    int getInterval() override;

    // KestorStream
    void close() override;
    StreamStatus status() override;
    int size() override;
    void disable() override;

    bool isDisabled();

private:
    ~SmcPlotBufferImpl() override = default;

    // A copy in progress on the source: disable waits for every one to end before it returns,
    // so the session may free the source afterwards. No lock is held while the source runs: a
    // listener of the source (the channel summary) copies from inside its notify, under the
    // source's lock, while another thread's copy waits for that lock.
    class SourceUse;

    std::mutex mutex_;
    std::condition_variable idle_;
    int users_ = 0;
    SmcAqCache* source_;
    bool disabled_ = false;
    NotificationCallback* callback_;
    int bandId_;
    int channel_;
    std::int64_t span_;
    int kind_;
};

}  // namespace kestor

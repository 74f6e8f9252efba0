#pragma once
// One client's view of a shared PvF implementation. A decorator refused at the subscription
// limit holds no implementation: it never delivers data and reports status 1.

#include "sweeps/SweepSessionLinks.h"

#include <Kestor/KestorBuffers.h>

#include <mutex>

namespace kestor {

class SwPlotBufferImpl;
class SwStreamBufferCache;

inline constexpr char16_t STREAM_LIMIT_TEXT[] = u"Max Stream Limit Reached of 3 PvF streams and 1 PvT stream";

class SwPlotBufferDecorator final : public SwPlotBuffer {
public:
    // Subscribes the callback to impl, or, when the cache's limit is reached, tells it with
    // type 1, code 0 and the limit text; an implementation left without any subscriber then is
    // taken out of the cache and closed. links may be null.
    SwPlotBufferDecorator(SwPlotBufferImpl* impl, SwStreamBufferCache* cache, NotificationCallback* callback,
                          SweepSessionLinks* links);
    SwPlotBufferDecorator(const SwPlotBufferDecorator&) = delete;
    SwPlotBufferDecorator& operator=(const SwPlotBufferDecorator&) = delete;

    void resumeStream() override;
    const SwPvfStreamParams* getStreamParams() override;
    int cpySweep(SoftSweep* destination) override;

    // Leaves the session's list, unsubscribes (the last subscriber closes the stream) and
    // deletes the decorator.
    void close() override;
    StreamStatus status() override;
    int size() override;
    // Unsubscribes as close does and cuts every link to the session and the cache; the
    // decorator then reports status 1 until closed.
    void disable() override;

    bool isRefused() const { return refused_; }

private:
    ~SwPlotBufferDecorator() override;
    // With mutex_ held: unsubscribes, closes an implementation left without subscribers, and
    // lets go of it.
    void leave();

    std::mutex mutex_;  // the links below; never taken by the delivery thread
    SwPlotBufferImpl* impl_ = nullptr;
    SwStreamBufferCache* cache_;
    NotificationCallback* callback_;
    SweepSessionLinks* links_;
    bool refused_ = false;
};

}  // namespace kestor

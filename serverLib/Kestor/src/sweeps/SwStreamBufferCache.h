#pragma once
// The session's open PvF implementations, so that clients asking for equal parameters share
// one stream. Its lock is taken before an implementation's lock, never after.

#include <Kestor/KestorParams.h>

#include <mutex>
#include <vector>

namespace kestor {

class SwPlotBufferImpl;

class SwStreamBufferCache {
public:
    static constexpr int PVF_SUBSCRIPTION_LIMIT = 3;

    SwStreamBufferCache() = default;
    // Closes every implementation still listed.
    ~SwStreamBufferCache();
    SwStreamBufferCache(const SwStreamBufferCache&) = delete;
    SwStreamBufferCache& operator=(const SwStreamBufferCache&) = delete;

    // The first listed implementation that matches, or null.
    SwPlotBufferImpl* find(const SwPvfStreamParams& params);
    // Lists it unless an equal stream is listed already.
    void add(SwPlotBufferImpl* impl);
    void remove(SwPlotBufferImpl* impl);
    // Three PvF subscriptions are served in all.
    bool isLimitReached();
    int subscriptionCount();

private:
    SwPlotBufferImpl* findLocked(const SwPvfStreamParams& params);

    std::mutex lock_;
    std::vector<SwPlotBufferImpl*> impls_;
};

}  // namespace kestor

/*
 * Lists the session's open PvF streams and finds one to share by comparing parameters in list
 * order. The list holds plain pointers and takes no reference, so an implementation must be
 * removed before it is deleted.
 */
#include "sweeps/SwStreamBufferCache.h"

#include "sweeps/SwPlotBufferImpl.h"

#include <algorithm>

namespace kestor {

SwStreamBufferCache::~SwStreamBufferCache() {
    // Emptied under the lock but closed outside it: a close that led back to remove would block on
    // this non-recursive mutex.
    std::vector<SwPlotBufferImpl*> impls;
    {
        std::lock_guard guard(lock_);
        impls.swap(impls_);
    }
    for (SwPlotBufferImpl* impl : impls)
        impl->close();
}

SwPlotBufferImpl* SwStreamBufferCache::findLocked(const SwPvfStreamParams& params) {
    for (SwPlotBufferImpl* impl : impls_)
        if (impl->matches(params))
            return impl;
    return nullptr;
}

SwPlotBufferImpl* SwStreamBufferCache::find(const SwPvfStreamParams& params) {
    std::lock_guard guard(lock_);
    return findLocked(params);
}

void SwStreamBufferCache::add(SwPlotBufferImpl* impl) {
    if (impl == nullptr)
        return;
    std::lock_guard guard(lock_);
    // Uses findLocked because find would lock the mutex a second time.
    if (findLocked(*impl->getStreamParams()) == nullptr)
        impls_.push_back(impl);
}

void SwStreamBufferCache::remove(SwPlotBufferImpl* impl) {
    std::lock_guard guard(lock_);
    std::erase(impls_, impl);
}

bool SwStreamBufferCache::isLimitReached() {
    std::lock_guard guard(lock_);
    int sum = 0;
    for (SwPlotBufferImpl* impl : impls_) {
        sum += impl->subscriberCount();
        // Counts subscribers, not streams: two on one stream and one on another reach the limit of
        // 3.
        if (sum >= PVF_SUBSCRIPTION_LIMIT)
            return true;
    }
    return false;
}

int SwStreamBufferCache::subscriptionCount() {
    std::lock_guard guard(lock_);
    int sum = 0;
    for (SwPlotBufferImpl* impl : impls_)
        sum += impl->subscriberCount();
    return sum;
}

}  // namespace kestor

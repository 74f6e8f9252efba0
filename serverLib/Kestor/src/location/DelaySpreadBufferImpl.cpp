/*
 * Filters a shared notification feed down to one device and holds its latest sample for polling.
 * notify runs on the delivery thread and overwrites record_ under lock_, and getDelaySpread copies
 * it out under the same lock.
 */
#include "location/DelaySpreadBufferImpl.h"

#include <algorithm>
#include <iterator>

namespace kestor {

DelaySpreadBufferImpl::DelaySpreadBufferImpl(std::uint32_t deviceId, NotificationCallback* callback,
                                             std::function<void(NotificationCallback*)> unsubscribe)
    : callback_(callback), deviceId_(deviceId), unsubscribe_(std::move(unsubscribe)) {}

DelaySpreadBufferImpl::~DelaySpreadBufferImpl() {
    if (unsubscribe_)
        unsubscribe_(this);
}

bool DelaySpreadBufferImpl::getDelaySpread(DelaySpread* out) {
    if (out == nullptr)
        return false;
    std::lock_guard guard(lock_);
    *out = record_;
    return true;
}

void DelaySpreadBufferImpl::notify() {
    // The tag must be checked before word1 is cast, since it alone says what word1 points at.
    if (word1 == 0 || word2 != DELAY_SPREAD_SAMPLE)
        return;
    const auto* sample = reinterpret_cast<const DelaySpreadSample*>(word1);
    if (sample->count < 1 || sample->deviceId != deviceId_)
        return;
    {
        std::lock_guard guard(lock_);
        record_.deviceId = deviceId_;
        record_.values[0] = sample->values[0];
        record_.values[1] = sample->values[1];
        std::copy(std::begin(sample->bytes), std::end(sample->bytes), std::begin(record_.bytes));
    }
    // Called after lock_ is released, so the callback can call getDelaySpread without deadlock.
    if (callback_ != nullptr)
        callback_->notify();
}

}  // namespace kestor

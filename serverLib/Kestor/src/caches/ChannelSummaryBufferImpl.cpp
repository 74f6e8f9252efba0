/*
 * Forwards the console's reads to the channel summary cache and keeps the console's callback
 * registered there from construction to destruction; without a cache it reads as empty.
 */
#include "caches/ChannelSummaryBufferImpl.h"

#include "caches/ChannelSummaryCache.h"

namespace kestor {

ChannelSummaryBufferImpl::ChannelSummaryBufferImpl(NotificationCallback* callback, ChannelSummaryCache* cache)
    : callback_(callback), cache_(cache) {
    if (cache_ != nullptr && callback_ != nullptr)
        cache_->addListener(callback_);
}

// Mirrors the constructor's condition. The cache must still exist here, so this buffer has to be
// closed before it.
ChannelSummaryBufferImpl::~ChannelSummaryBufferImpl() {
    if (cache_ != nullptr && callback_ != nullptr)
        cache_->removeListener(callback_);
}

int ChannelSummaryBufferImpl::getChannelSummaryCount() { return cache_ ? cache_->getChannelSummaryCount() : 0; }

int ChannelSummaryBufferImpl::cpyChannelSummaries(ChannelSummary* out, int max) {
    return cache_ ? cache_->cpyChannelSummaries(out, max) : 0;
}

int ChannelSummaryBufferImpl::getCategorySummaryCount() { return cache_ ? cache_->getCategorySummaryCount() : 0; }

int ChannelSummaryBufferImpl::cpyCategorySummaries(ChannelCatagorySummary* out, int max) {
    return cache_ ? cache_->cpyCategorySummaries(out, max) : 0;
}

// The object frees itself, so it must come from new and must not be used afterwards.
void ChannelSummaryBufferImpl::close() { delete this; }

}  // namespace kestor

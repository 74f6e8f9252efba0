/*
 * Ends the wrapped map manager, channel summary and delay-spread buffers. For the last two,
 * closing and disabling share one helper that ends the wrapped buffer under the mutex and clears
 * the pointer, so whichever comes second finds nothing left to end. Reads take the same mutex and
 * answer 0 or false once the pointer is null.
 */
#include "session/ListedBuffers.h"

#include "location/LocSys.h"

namespace kestor {

ListedMapManager::ListedMapManager(MapManagerObject* wrapped, std::unique_ptr<InterfererLookup> lookup)
    : ListedStream(wrapped), lookup_(std::move(lookup)) {}

// Defined here because the header only declares InterfererLookup, and destroying the unique_ptr
// needs the full type.
ListedMapManager::~ListedMapManager() = default;

void ListedMapManager::shutdown() {
    closeThroughRegistry([this] { wrapped_->shutdown(); });
    // The wrapper ends itself, so no member may be touched after this and the caller's pointer is
    // void.
    delete this;
}

int ListedChannelSummaryBuffer::getChannelSummaryCount() {
    std::lock_guard guard(mutex_);
    return wrapped_ != nullptr ? wrapped_->getChannelSummaryCount() : 0;
}

int ListedChannelSummaryBuffer::cpyChannelSummaries(ChannelSummary* out, int max) {
    std::lock_guard guard(mutex_);
    return wrapped_ != nullptr ? wrapped_->cpyChannelSummaries(out, max) : 0;
}

int ListedChannelSummaryBuffer::getCategorySummaryCount() {
    std::lock_guard guard(mutex_);
    return wrapped_ != nullptr ? wrapped_->getCategorySummaryCount() : 0;
}

int ListedChannelSummaryBuffer::cpyCategorySummaries(ChannelCatagorySummary* out, int max) {
    std::lock_guard guard(mutex_);
    return wrapped_ != nullptr ? wrapped_->cpyCategorySummaries(out, max) : 0;
}

void ListedChannelSummaryBuffer::close() {
    closeThroughRegistry([this] { closeWrapped(); });
    delete this;
}

void ListedChannelSummaryBuffer::disableWrapped() { closeWrapped(); }

void ListedChannelSummaryBuffer::closeWrapped() {
    std::lock_guard guard(mutex_);
    if (wrapped_ != nullptr)
        wrapped_->close();
    wrapped_ = nullptr;
}

ListedDelaySpreadBuffer::~ListedDelaySpreadBuffer() {
    closeThroughRegistry([this] { deleteWrapped(); });
}

bool ListedDelaySpreadBuffer::isOpen() {
    std::lock_guard guard(mutex_);
    return wrapped_ != nullptr && wrapped_->isOpen();
}

bool ListedDelaySpreadBuffer::getDelaySpread(DelaySpread* out) {
    std::lock_guard guard(mutex_);
    return wrapped_ != nullptr && wrapped_->getDelaySpread(out);
}

void ListedDelaySpreadBuffer::disableWrapped() { deleteWrapped(); }

void ListedDelaySpreadBuffer::deleteWrapped() {
    std::lock_guard guard(mutex_);
    // Needs no null check, since deleting a null pointer does nothing.
    delete wrapped_;
    wrapped_ = nullptr;
}

}  // namespace kestor

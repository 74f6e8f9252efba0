/*
 * Keeps the open buffers in one list under one mutex, so closing a buffer and disabling them all
 * cannot overlap. A listed buffer leaves the list and closes under the lock; an unlisted one
 * closes without it. The mutex is not recursive, so neither closeWrapped nor disableWrapped may
 * call back into the registry.
 */
#include "session/BufferRegistry.h"

#include <algorithm>

namespace kestor {

void ListedBuffer::closeThroughRegistry(const std::function<void()>& closeWrapped) {
    BufferRegistry* registry = registry_.exchange(nullptr);
    // If a disabling pass got the lock first, the buffer is no longer found and closeWrapped runs
    // after disableWrapped.
    if (registry == nullptr || !registry->closeListed(this, closeWrapped))
        closeWrapped();
}

BufferRegistry::~BufferRegistry() { disableAll(); }

void BufferRegistry::add(ListedBuffer* buffer) {
    if (buffer == nullptr)
        return;
    std::lock_guard guard(lock_);
    buffer->registry_.store(this);
    buffers_.push_back(buffer);
}

void BufferRegistry::disableAll() {
    std::lock_guard guard(lock_);
    for (ListedBuffer* buffer : buffers_) {
        buffer->registry_.store(nullptr);
        buffer->cut_.store(true);
        buffer->disableWrapped();
    }
    buffers_.clear();
}

std::size_t BufferRegistry::size() {
    std::lock_guard guard(lock_);
    return buffers_.size();
}

bool BufferRegistry::closeListed(ListedBuffer* buffer, const std::function<void()>& closeWrapped) {
    std::lock_guard guard(lock_);
    const auto found = std::find(buffers_.begin(), buffers_.end(), buffer);
    if (found == buffers_.end())
        return false;
    buffers_.erase(found);
    closeWrapped();
    return true;
}

}  // namespace kestor

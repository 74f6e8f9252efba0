#pragma once
// Every buffer a session hands out, until it is closed. Before the session frees a request,
// a cache or the protocol session, it disables each listed buffer: the buffer then cuts every
// link to the session and its sources, answers status 1, 0 or false, and can still be closed,
// even after the session is gone.
//
// The session hands out its buffers wrapped (session/ListedBuffers.h); a wrapper closes
// through the registry while it is listed, under the registry's lock, so that a disabling
// pass never returns while a close still runs on a source about to be freed.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace kestor {

class BufferRegistry;

class ListedBuffer {
public:
    ListedBuffer(const ListedBuffer&) = delete;
    ListedBuffer& operator=(const ListedBuffer&) = delete;

    // Whether the session has disabled the buffer.
    bool isCut() const { return cut_.load(); }

protected:
    ListedBuffer() = default;
    virtual ~ListedBuffer() = default;

    // Runs closeWrapped under the registry's lock while the buffer is listed (taking it off
    // the list), else at once.
    void closeThroughRegistry(const std::function<void()>& closeWrapped);
    // Under the registry's lock: disables the wrapped buffer for good.
    virtual void disableWrapped() = 0;

private:
    friend class BufferRegistry;
    std::atomic<BufferRegistry*> registry_{nullptr};
    std::atomic<bool> cut_{false};
};

class BufferRegistry {
public:
    BufferRegistry() = default;
    // Disables what is still listed: those buffers outlive the session.
    ~BufferRegistry();
    BufferRegistry(const BufferRegistry&) = delete;
    BufferRegistry& operator=(const BufferRegistry&) = delete;

    // Lists a buffer just made; any thread.
    void add(ListedBuffer* buffer);
    // Disables every listed buffer and empties the list; any thread.
    void disableAll();
    std::size_t size();

private:
    friend class ListedBuffer;
    // Under the lock: when listed, takes it off and runs closeWrapped; false when not listed.
    bool closeListed(ListedBuffer* buffer, const std::function<void()>& closeWrapped);

    std::mutex lock_;
    std::vector<ListedBuffer*> buffers_;
};

}  // namespace kestor

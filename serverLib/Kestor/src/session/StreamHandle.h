#pragma once
// The close rule every request of the session follows with its protocol stream.
//
// SarnStream::close returns only after a writeStreamMsg or notify in flight for that stream
// has returned (unless called from that delivery), and drops the stream's queued
// notifications. MonitoredBand::close does not wait for its streams' deliveries, so requests
// close their streams before their band is ceased. A stream the sensor ended (codes
// 0x2nnnnnnn, 0x3nnnnnnn) keeps its handle until close, and shutdownSarn frees only handles
// still linked. Hence a request:
//   1. takes its handle and marks itself closed under its own lock (take()),
//   2. calls close after releasing that lock (inside its own notify it may hold it), because
//      the delivery thread may be waiting for the lock inside writeStreamMsg,
//   3. always closes a handle it holds, also one whose stream the sensor ended,
//   4. is deleted only after close returned; from then on nothing delivers to it.
// writeStreamMsg checks isClosed() under the same lock and drops what arrives after take().

#include <Sarn/Sarn.h>

#include <mutex>

namespace kestor {

class StreamHandle {
public:
    StreamHandle() = default;
    // A handle still held is closed here: the owner is going, nothing may deliver to it.
    ~StreamHandle() { close(take()); }
    StreamHandle(const StreamHandle&) = delete;
    StreamHandle& operator=(const StreamHandle&) = delete;

    // Under the owner's lock.
    void open(SarnStream* stream) {
        stream_ = stream;
        closed_ = stream == nullptr;
    }
    SarnStream* get() const { return stream_; }
    bool isClosed() const { return closed_; }
    // Under the owner's lock: hands the stream out for close and marks the owner closed. Null
    // when it holds none (never opened, or taken before).
    SarnStream* take() {
        closed_ = true;
        SarnStream* stream = stream_;
        stream_ = nullptr;
        return stream;
    }

    // With the owner's lock released (or from the owner's own notify for that stream).
    static void close(SarnStream* stream) {
        if (stream != nullptr)
            stream->close();
    }

private:
    SarnStream* stream_ = nullptr;
    bool closed_ = true;
};

// Steps 1 and 2 for an owner whose lock is not held by the caller: returns once no delivery
// to the owner is in flight any more.
template <typename Lock>
void closeStreamOf(Lock& ownerLock, StreamHandle& handle) {
    SarnStream* stream = nullptr;
    {
        std::lock_guard guard(ownerLock);
        stream = handle.take();
    }
    StreamHandle::close(stream);
}

}  // namespace kestor

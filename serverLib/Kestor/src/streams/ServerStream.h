#pragma once
// Every live data source that can be recorded and played back: the sensor stream requests,
// the session's caches and the pre-record buffer's per-stream data. The recording side asks
// for the key, has the stream write its state, then subscribes; play-back finds the stream by
// its key and has it read its state back. Implementations serialise all of it with their own
// lock.

#include <Kestor/KestorCallbacks.h>

#include <cstdint>
#include <cstdio>

namespace kestor {

// Request type of the session's caches.
constexpr int CACHE_REQUEST_TYPE = -1;

class ServerStream {
public:
    virtual ~ServerStream() = default;

    virtual int requestType() = 0;
    // Unique among streams alive at one time: low byte the request type (a fixed kind for the
    // caches), second byte the negated band id, third byte a further discriminator.
    virtual std::uint32_t streamKey() = 0;
    // Writes the whole current state at the file's position in the current recording format;
    // a stream without state writes nothing.
    virtual void save(std::FILE* file) { (void)file; }
    // Replaces the state with what the file holds, in the given format version.
    virtual void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
        (void)file;
        (void)major;
        (void)minor;
    }
    virtual void addListener(NotificationCallback* listener) { (void)listener; }
    virtual void removeListener(NotificationCallback* listener) { (void)listener; }

protected:
    ServerStream() = default;
    ServerStream(const ServerStream&) = default;
    ServerStream& operator=(const ServerStream&) = default;
};

}  // namespace kestor

#pragma once
// The session's status machine: what the console may ask of a session depends on it.

#include <atomic>
#include <cstdint>

namespace kestor {

class LibStatus {
public:
    enum Value : std::int32_t {
        RESET = 0,
        ENDED = 1,
        IDLE = 2,              // no sensor
        SENSOR_STARTED = 3,
        BANDS_MONITORED = 4,
        FFT_REQUESTED = 5,     // every hardware FFT stream requested
    };

    LibStatus() = default;
    LibStatus(const LibStatus&) = delete;
    LibStatus& operator=(const LibStatus&) = delete;

    // Any thread: the protocol callback reads it on the delivery thread.
    std::int32_t get() const { return value_.load(); }
    // Whether the fixed transition table allows the change; a change to the current value never
    // is. An unknown stored value is reported on stderr, reset to 0 and refuses.
    bool canChangeTo(std::int32_t target);
    // The change when the table allows it; otherwise nothing.
    void changeTo(std::int32_t target);

    // Tests only: stores a value as is, even one the table does not know.
    void forceForTest(std::int32_t value) { value_.store(value); }

private:
    std::atomic<std::int32_t> value_{IDLE};
};

}  // namespace kestor

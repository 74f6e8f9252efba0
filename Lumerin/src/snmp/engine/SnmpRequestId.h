#pragma once
// Request ids for outgoing SNMP messages: 1001 first, then counting up; 0x7FFFFFFF is never
// handed out (0x7FFFFFFE is followed by 1000).

#include <atomic>
#include <cstdint>

class SnmpRequestIdCounter {
public:
    // last: the id handed out before the first Next().
    explicit SnmpRequestIdCounter(std::int32_t last = FIRST - 1) : last_(last) {}
    std::int32_t Next();

    static constexpr std::int32_t FIRST = 1001;
    static constexpr std::int32_t LAST = 0x7FFFFFFE;
    static constexpr std::int32_t AFTER_LAST = 1000;

private:
    std::atomic<std::int32_t> last_;
};

// The process-wide counter shared by every transport.
std::int32_t SnmpNextRequestId();

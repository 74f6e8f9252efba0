/*
 * Wraps the library's request classes so that a test can look back at what the library sent. A
 * notification is stored under the lock as a code and a stream, and sawCode searches the codes
 * under that same lock. Messages take another path: they raise an atomic count and go straight to
 * the test's hook, if one is set.
 */
#pragma once
// Requests a test hands to the library: they count and keep what arrives.

#include <Sarn/Sarn.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace sessiontest {

// Records notifications and message kinds; the decoded messages are inspected in onMessage.
template <typename Base>
class Recording : public Base {
public:
    void notify(const SarnNotification* n) override {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(n->code);
        namedStreams.push_back(n->stream);
    }
    bool writeStreamMsg(StreamMsg* message) override {
        ++messages;
        if (onMessage)
            onMessage(*message);
        return true;
    }
    bool sawCode(std::uint32_t code) {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto c : codes)
            if (c == code)
                return true;
        return false;
    }

    std::mutex mutex;
    std::vector<std::uint32_t> codes;
    std::vector<SarnStream*> namedStreams;
    std::atomic<unsigned> messages{0};
    // Called without the lock, so set it before messages can arrive from another thread.
    std::function<void(StreamMsg&)> onMessage;
};

struct FftRequest : Recording<HardwareFftRequest> {};
struct SweepRequest : Recording<PvfRequest> {};
struct TimeRequest : Recording<PvtRequest> {};
struct AqRequest : Recording<SmcAqRequest> {};
struct IntfRequest : Recording<InterfererRequest> {};
struct WifiRequest : Recording<Wifi802Request> {};
struct PeriodicRequest : Recording<Wifi802PeriodicRequest> {};
struct CounterRequest : Recording<GeigerRequest> {};
struct SnapRequest : Recording<SnapshotBufferRequest> {};
struct BandRequest : SarnMonBandRequest {};

}  // namespace sessiontest

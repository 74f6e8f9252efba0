/*
 * Stands in for the band, callback and session sides of a sweep request. The band hands out
 * streams that report into the one log it holds, so opened minus closed tells what is still held.
 * The streams deliver no data themselves; the helpers at the end build messages to be passed to a
 * request directly. The band must outlive its streams, because closing one writes to that log.
 */
#pragma once
// A monitored band whose streams are handles counting their closes, hand-made sweep
// messages, and callbacks that record what they were told.

#include "sweeps/SweepSessionLinks.h"

#include <Kestor/KestorCallbacks.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sweeptest {

struct StreamLog {
    std::atomic<int> opened{0};
    std::atomic<int> closed{0};
    std::atomic<int> resumed{0};
};

class FakeStream : public SarnStream {
public:
    explicit FakeStream(StreamLog& log) : log_(log) {}
    bool resumeStream() override {
        ++log_.resumed;
        return true;
    }
    bool close() override {
        ++log_.closed;
        // The handle owns itself: after close() the pointer is dead, and a second close() would be
        // undefined. The count survives because it lives in the band's log.
        delete this;
        return true;
    }

private:
    StreamLog& log_;
};

class FakeBand : public MonitoredBand {
public:
    FakeBand(unsigned leftKHz = 2400000, unsigned rightKHz = 2484000) {
        leftBandEdgeKHz = leftKHz;
        rightBandEdgeKHz = rightKHz;
    }
    SarnStream* createStream(SarnStreamRequest* request) override {
        // Recorded before the refusal check, so a refused request is listed here too while opened
        // stays unchanged.
        requests.push_back(request);
        if (refuse)
            return nullptr;
        ++log.opened;
        return new FakeStream(log);
    }
    int openStreams() const { return log.opened - log.closed; }

    StreamLog log;
    bool refuse = false;
    std::vector<SarnStreamRequest*> requests;
};

// One notification as a callback was told it.
struct Told {
    int type;
    std::uint32_t code;
    std::u16string text;
    std::uintptr_t word1;
    std::uintptr_t word2;
};

class RecordingCallback : public NotificationCallback {
public:
    void notify() override {
        std::lock_guard guard(mutex_);
        // Copies the inherited fields, text included, under the lock, so the next notification
        // can't alter an earlier record.
        told_.push_back(Told{type, code, std::u16string(msg), word1, word2});
    }
    // Returns a copy, which stays valid while another thread goes on notifying.
    std::vector<Told> told() {
        std::lock_guard guard(mutex_);
        return told_;
    }
    std::size_t count() {
        std::lock_guard guard(mutex_);
        return told_.size();
    }

private:
    std::mutex mutex_;
    std::vector<Told> told_;
};

class FakeLinks : public kestor::SweepSessionLinks {
public:
    kestor::time32 currentTime() override { return now; }
    int openSoftwareStreamCount() override { return openStreams; }
    void bufferClosed(KestorStream* buffer) override { closedBuffers.push_back(buffer); }
    void pvtStreamClosed() override { ++pvtClosed; }

    // The clock stands still until a test assigns a new value.
    kestor::time32 now = 1700000000;
    std::atomic<int> openStreams{0};
    std::vector<KestorStream*> closedBuffers;
    int pvtClosed = 0;
};

inline std::unique_ptr<HwFftData> fftMessage(std::int32_t time, std::vector<std::uint8_t> bytes,
                                             sarn::HwFftSubType subType = sarn::HWFFT_SUBTYPE_0) {
    auto message = std::make_unique<HwFftData>(nullptr, time, subType);
    // Taken before the move below, which would leave bytes empty. One byte is one point here.
    message->count = static_cast<std::uint32_t>(bytes.size());
    message->data = std::move(bytes);
    return message;
}

// The point count is passed in because points are packed in 12 bits: 5 points fill 8 bytes, so the
// size is not the count.
inline std::unique_ptr<HwFftHDData> hdMessage(std::int32_t time, std::uint32_t points, std::vector<std::uint8_t> bytes) {
    auto message = std::make_unique<HwFftHDData>(nullptr, time, sarn::HWFFT_HD_SUBTYPE_3);
    message->count = points;
    message->data = std::move(bytes);
    return message;
}

inline std::unique_ptr<PvfData> pvfMessage(std::vector<float> points, std::uint32_t centerKHz = 2437000,
                                           std::uint32_t spanKHz = 20000) {
    auto message = std::make_unique<PvfData>();
    message->centerKHz = centerKHz;
    message->spanKHz = spanKHz;
    message->count = static_cast<std::uint32_t>(points.size());
    // Fractions that tell truncation from rounding: 42.7 gives 42 or 43, and 1.9 gives 1 or 2.
    message->radioUsage = 42.7f;
    message->sweepValue = 1.9f;
    message->points = std::move(points);
    return message;
}

inline SarnNotification notification(std::uint32_t code, sarn::NotificationType type = sarn::NOTIFY_WARNING) {
    SarnNotification n;
    n.type = type;
    n.code = code;
    return n;
}

}  // namespace sweeptest

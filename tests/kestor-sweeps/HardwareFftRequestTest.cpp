/*
 * Feeds hand-made protocol messages to a hardware FFT request and checks what its listeners and
 * readers get. The request opens its stream on the fake band in its constructor, and
 * writeStreamMsg() turns a valid message into a cached sweep before the listeners are told.
 * Readers copy points out of that cache, either directly or through a plot buffer that narrows
 * them to a frequency window. The cache can also be saved to a file and restored from it. The fake
 * band logs the closes, which shows that a stream is given back once whichever way it ends.
 */
#include "SweepFakes.h"

#include "sweeps/HardwareFftRequestImpl.h"
#include "sweeps/RtFftPlotBufferImpl.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <thread>

namespace sweeptest {
namespace {

using kestor::HardwareFftRequestImpl;
using kestor::RtFftPlotBufferImpl;

// Makes n bytes counting up from the given start, so a point's value tells its index. The cast
// wraps at 256: ramp(3, 254) gives 254, 255, 0.
std::vector<std::uint8_t> ramp(std::size_t n, std::uint8_t from = 0) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(from + i);
    return bytes;
}

TEST(HardwareFftRequest, MessagesBecomeSweepsThatListenersHearOf) {
    FakeBand band;
    HardwareFftRequestImpl request(-1, &band, nullptr, 1);
    EXPECT_EQ(request.subType, sarn::HWFFT_SUBTYPE_0);
    EXPECT_EQ(request.streamKey(), 0x00000102u);  // type 2, band 1 in the second byte, sub-type 0
    EXPECT_EQ(request.status(), kestor::STREAM_OPEN_NO_DATA);
    RecordingCallback listener;
    request.addListener(&listener);
    request.addListener(&listener);  // twice: told twice

    auto message = fftMessage(1234, ramp(8, 10));
    EXPECT_TRUE(request.writeStreamMsg(message.get()));
    EXPECT_EQ(request.status(), kestor::STREAM_DATA_AVAILABLE);
    // The 8 points are held from bit 16 up, which makes the value 0x00080001.
    EXPECT_EQ(request.getCacheShape(), (8 << 16) | 1);
    const auto told = listener.told();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].type, 3);
    EXPECT_EQ(told[0].text, u"data available");
    // word1 points to the stored sweep and word2 to the message it was made from. The message is
    // still alive here because the test owns it.
    EXPECT_EQ(told[0].word2, reinterpret_cast<std::uintptr_t>(message.get()));
    const auto* sweep = reinterpret_cast<const FftSweep*>(told[0].word1);
    EXPECT_EQ(sweep->getTimeStamp(), 1234u);
    // Point 3 is the byte 10 + 3 = 13, and this type counts in halves, so it reads as 6.5.
    EXPECT_FLOAT_EQ(sweep->getPoint(3), 13 / 2.0f);

    // One removal ends both subscriptions. The next message is still stored, so the sweep count
    // rises to 2 while the listener stays at its 2 earlier calls.
    request.removeListener(&listener);
    request.writeStreamMsg(fftMessage(1235, ramp(8)).get());
    EXPECT_EQ(listener.count(), 2u);
    EXPECT_EQ(request.getSweepCount(), 2);
    request.closeStream();
    EXPECT_EQ(band.log.closed, 1);
}

TEST(HardwareFftRequest, StreamKeyNegatesTheBandIdAndCarriesTheSubType) {
    FakeBand band;
    HardwareFftRequestImpl request(-2, &band, nullptr, 4);
    EXPECT_EQ(request.subType, sarn::HWFFT_HD_SUBTYPE_3);
    // Band -2 becomes 2 in the second byte, sub-type 3 goes in the third, and the request type 2
    // stays in the lowest.
    EXPECT_EQ(request.streamKey(), 0x00030202u);
}

TEST(HardwareFftRequest, ShortOrForeignMessagesAreDropped) {
    FakeBand band;
    HardwareFftRequestImpl bytes(0, &band, nullptr, 0);
    auto shortMessage = fftMessage(1, ramp(4));
    // The count claims 5 points where only 4 bytes follow. The message is dropped whole, yet
    // writeStreamMsg() returns true, so its result does not tell whether a sweep was stored.
    shortMessage->count = 5;
    EXPECT_TRUE(bytes.writeStreamMsg(shortMessage.get()));
    EXPECT_TRUE(bytes.writeStreamMsg(hdMessage(1, 2, ramp(3)).get()));  // HD data for a byte type
    EXPECT_EQ(bytes.getSweepCount(), 0);

    HardwareFftRequestImpl hd(0, &band, nullptr, 3);
    EXPECT_TRUE(hd.writeStreamMsg(hdMessage(1, 5, ramp(7)).get()));  // 5 points need 8 bytes
    EXPECT_TRUE(hd.writeStreamMsg(fftMessage(1, ramp(8)).get()));
    EXPECT_EQ(hd.getSweepCount(), 0);
    // Two points share three bytes, so 5 points need (3 * 5 + 1) / 2 = 8. With exactly 8 the
    // message is taken.
    EXPECT_TRUE(hd.writeStreamMsg(hdMessage(1, 5, ramp(8)).get()));
    EXPECT_EQ(hd.getNumPoints(), 5);
}

TEST(HardwareFftRequest, EndCodesCloseTheStreamOnce) {
    struct Case {
        std::uint32_t code;
        bool ends;
    };
    // The first two codes end the stream, and the low bits set in 0x30000007 make no difference to
    // that. The other two leave it open with its data.
    for (const Case c : {Case{0x20000000, true}, Case{0x30000007, true}, Case{0x10000000, false},
                         Case{0x40000000, false}}) {
        FakeBand band;
        // Declared outside the inner block so that listener and band outlive the request, whose
        // destructor runs at the end of that block.
        RecordingCallback listener;
        {
            HardwareFftRequestImpl request(0, &band, nullptr, 2);
            request.addListener(&listener);
            request.writeStreamMsg(fftMessage(1, ramp(4)).get());
            const SarnNotification n = notification(c.code);
            request.notify(&n);
            EXPECT_EQ(band.log.closed, c.ends ? 1 : 0) << std::hex << c.code;
            EXPECT_EQ(request.status(), c.ends ? kestor::STREAM_NOT_OPEN : kestor::STREAM_DATA_AVAILABLE);
            if (c.ends) {
                SoftSweep dst(4);
                FftSweepCache caches(2);
                caches.addSweep(std::make_unique<FftSweep>(2, 4));
                // The sweep stored before the end code can no longer be read: both copies give 0
                // and the count is 0 as well, although the destinations have room.
                EXPECT_EQ(request.cpyLastSweep(&dst, 0, 3), 0);
                EXPECT_EQ(request.cpySweeps(&caches, 0, 3), 0);
                EXPECT_EQ(request.getSweepCount(), 0);
                request.writeStreamMsg(fftMessage(2, ramp(4)).get());  // after the end: nothing
                EXPECT_EQ(listener.count(), 1u);
            }
            // After an end code this is a second close, and the destructor follows in either case.
            // The band must still have logged exactly one.
            request.closeStream();
        }
        EXPECT_EQ(band.log.closed, 1) << std::hex << c.code;
    }
}

TEST(HardwareFftRequest, FailedOpenLeavesItClosed) {
    FakeBand band;
    // Set before the request is made, because the constructor already tries to open the stream.
    band.refuse = true;
    HardwareFftRequestImpl request(0, &band, nullptr, 0);
    EXPECT_EQ(request.status(), kestor::STREAM_NOT_OPEN);
    request.writeStreamMsg(fftMessage(1, ramp(4)).get());
    EXPECT_EQ(request.getSweepCount(), 0);
    // A buffer over a request that never opened takes over its state and has no sweeps. It can be
    // built and asked all the same.
    RtFftPlotBufferImpl buffer(&request, 2400000, 2484000, nullptr);
    EXPECT_EQ(buffer.status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(buffer.size(), 0);
}

TEST(HardwareFftRequest, DestructorClosesAStreamStillHeld) {
    FakeBand band;
    { HardwareFftRequestImpl request(0, &band, nullptr, 0); }
    // The inner block has ended the request by now without an explicit closeStream(), so this
    // close came from the destructor.
    EXPECT_EQ(band.log.closed, 1);
}

TEST(HardwareFftRequest, CopiesNeverRunPastEitherSweep) {
    // The expected count is the part of first..last inside the sweep, cut to the room in the
    // destination. Window 5..20 over 10 points leaves 5..9, so 5 are copied; window 2..5 holds 4,
    // but a destination of 2 takes 2. A reversed window, or one past the end, gives 0.
    struct Case {
        int first;
        int last;
        unsigned dstPoints;
        int copied;
    };
    // The newest sweep holds 10 points, 100 to 109.
    const Case cases[] = {
        {0, 9, 10, 10}, {2, 5, 4, 4},  {2, 5, 2, 2},   {5, 20, 10, 5}, {8, 9, 100, 2},
        {9, 3, 10, 0},  {12, 15, 4, 0}, {0, 9, 0, 0},
    };
    FakeBand band;
    HardwareFftRequestImpl request(0, &band, nullptr, 2);
    // An older and shorter sweep goes in first, so a copy from the wrong end of the cache would
    // show in the time stamp and the values.
    request.writeStreamMsg(fftMessage(7, ramp(4)).get());
    request.writeStreamMsg(fftMessage(8, ramp(10, 100)).get());
    for (const Case& c : cases) {
        FftSweep dst(2, c.dstPoints);
        EXPECT_EQ(request.cpyLastSweep(&dst, c.first, c.last), c.copied) << c.first << ".." << c.last;
        if (c.copied > 0) {
            // The window's first point lands at index 0 of the destination and not at its own
            // index: window 2..5 starts with 102.
            EXPECT_FLOAT_EQ(dst.getPoint(0), 100.0f + c.first);
            EXPECT_EQ(dst.getTimeStamp(), 8u);
        }
    }
    FftSweep none(2, 4);
    EXPECT_EQ(request.cpyLastSweep(nullptr, 0, 3), 0);
    // This request is open but has had no message, so there is no newest sweep to copy.
    HardwareFftRequestImpl empty(0, &band, nullptr, 2);
    EXPECT_EQ(empty.cpyLastSweep(&none, 0, 3), 0);
}

TEST(HardwareFftRequest, CpySweepsFillsFromTheOldestOfBoth) {
    FakeBand band;
    HardwareFftRequestImpl request(0, &band, nullptr, 2);
    for (int i = 0; i < 5; ++i)
        request.writeStreamMsg(fftMessage(100 + i, ramp(6, static_cast<std::uint8_t>(10 * i))).get());
    // The destination has three sweeps of three points for a source of five sweeps. Copying starts
    // at the oldest, so it receives times 100 to 102 and leaves out 103 and 104.
    FftSweepCache dst(2);
    for (int i = 0; i < 3; ++i)
        dst.addSweep(std::make_unique<FftSweep>(2, 3));
    EXPECT_EQ(request.cpySweeps(&dst, 1, 3), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dst.getSweep(i)->getTimeStamp(), static_cast<std::uint32_t>(100 + i));
        // Window 1..3 skips point 0: sweep 2 starts at byte 20, so its copy starts at 21 and ends
        // at 23.
        EXPECT_FLOAT_EQ(dst.getSweep(i)->getPoint(0), 10.0f * i + 1);
        EXPECT_FLOAT_EQ(dst.getSweep(i)->getPoint(2), 10.0f * i + 3);
    }
    FftSweepCache more(2);
    for (int i = 0; i < 8; ++i)
        more.addSweep(std::make_unique<FftSweep>(2, 6));
    // With eight sweeps to fill and five to copy, the source sets the count.
    EXPECT_EQ(request.cpySweeps(&more, 0, 5), 5);
}

// A delivery that cannot have the lock gives up after its tries and drops the message.
TEST(HardwareFftRequest, BusyLockDropsTheMessage) {
    // Holds a delivery inside notify() until the test releases it. The request keeps its lock
    // while it tells its listeners, so a second delivery finds that lock taken for as long as this
    // one waits.
    class BlockingListener : public NotificationCallback {
    public:
        void notify() override {
            std::unique_lock lock(mutex);
            entered = true;
            changed.notify_all();
            // The predicate is checked under the mutex, so a spurious wake-up, or a release that
            // came before the wait, does no harm.
            changed.wait(lock, [&] { return released; });
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    FakeBand band;
    HardwareFftRequestImpl request(0, &band, nullptr, 2);
    BlockingListener blocker;
    request.addListener(&blocker);
    std::thread holder([&] { request.writeStreamMsg(fftMessage(1, ramp(4)).get()); });
    {
        // Waits until the first delivery is inside notify(). Without this the second message could
        // get the lock first and be stored.
        std::unique_lock lock(blocker.mutex);
        blocker.changed.wait(lock, [&] { return blocker.entered; });
    }
    // Runs on the test's own thread and must return by itself; if it waited for the lock without a
    // limit, the release below would never be reached.
    request.writeStreamMsg(fftMessage(2, ramp(4)).get());
    EXPECT_EQ(request.droppedCount(), 1u);
    {
        std::lock_guard lock(blocker.mutex);
        // Changed under the mutex, so the blocked listener cannot miss it between checking the
        // predicate and going to sleep.
        blocker.released = true;
    }
    blocker.changed.notify_all();
    holder.join();
    EXPECT_EQ(request.getSweepCount(), 1);
}

// Saved states of every point format, through a file as play-back reads them.
class SavedState : public ::testing::TestWithParam<int> {
protected:
    // Returns the bytes that save() writes. The temporary file starts empty, so the position
    // afterwards is the section's length.
    static std::vector<std::uint8_t> saved(HardwareFftRequestImpl& request) {
        std::FILE* file = std::tmpfile();
        request.save(file);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(file)));
        std::rewind(file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        return bytes;
    }
    // Writes the bytes to a fresh file and restores from its start, so the section ends where the
    // file ends. Returns the request's own verdict.
    static bool restoreFrom(HardwareFftRequestImpl& request, const std::vector<std::uint8_t>& bytes) {
        std::FILE* file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        const bool ok = request.restoreState(file, 1, 18);
        std::fclose(file);
        return ok;
    }
    // Sends one sweep in the layout the type needs. High-definition types pack two points in three
    // bytes, rounded up: 7 points take (21 + 1) / 2 = 11 bytes. The others take one byte a point.
    static void feed(HardwareFftRequestImpl& request, int type, unsigned points, std::int32_t time) {
        if (kestor::isHighDefinitionFftType(type))
            request.writeStreamMsg(hdMessage(time, points, ramp((3 * points + 1) / 2, 3)).get());
        else
            request.writeStreamMsg(fftMessage(time, ramp(points, 3)).get());
    }
    // Appends the value lowest byte first, the byte order of the saved counts.
    static void put32(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

TEST_P(SavedState, SaveRestoreSaveIsByteIdentical) {
    const int type = GetParam();
    FakeBand band;
    HardwareFftRequestImpl request(0, &band, nullptr, type);
    std::vector<std::uint8_t> empty = saved(request);
    // A request without sweeps still writes its section: a sweep count of 0 in four bytes.
    EXPECT_EQ(empty, std::vector<std::uint8_t>(4, 0));
    for (unsigned points : {7u, 9u})
        feed(request, type, points, 500 + static_cast<std::int32_t>(points));
    const std::vector<std::uint8_t> first = saved(request);

    HardwareFftRequestImpl other(0, &band, nullptr, type);
    ASSERT_TRUE(restoreFrom(other, first));
    // Two sweeps of different lengths were fed, and only the later one, with 9 points, comes back.
    EXPECT_EQ(other.getSweepCount(), 1);
    EXPECT_EQ(other.getNumPoints(), 9);
    EXPECT_EQ(saved(other), first);
}

TEST_P(SavedState, TruncatedSectionKeepsWhatItHoldsAndFails) {
    const int type = GetParam();
    FakeBand band;
    HardwareFftRequestImpl source(0, &band, nullptr, type);
    feed(source, type, 6, 41);
    std::vector<std::uint8_t> one = saved(source);
    // Two sweeps, the second cut short.
    std::vector<std::uint8_t> bytes;
    put32(bytes, 2);
    // The first four bytes of a saved section are its sweep count and are skipped, since the new
    // count of 2 stands in front. The same sweep then follows twice, the second time without its
    // last two bytes.
    bytes.insert(bytes.end(), one.begin() + 4, one.end());
    bytes.insert(bytes.end(), one.begin() + 4, one.end() - 2);

    HardwareFftRequestImpl request(0, &band, nullptr, type);
    // Two older sweeps are in place before the restore. Afterwards the request holds just the
    // complete one from the file, with time 41: the old sweeps are gone even though the restore
    // reports failure.
    feed(request, type, 6, 1);
    feed(request, type, 6, 2);
    EXPECT_FALSE(restoreFrom(request, bytes));
    EXPECT_EQ(request.getSweepCount(), 1);
    SoftSweep dst(6);
    EXPECT_EQ(request.cpyLastSweep(&dst, 0, 5), 6);
    EXPECT_EQ(dst.getTimeStamp(), 41u);
}

TEST_P(SavedState, CraftedCountsAreRefusedBeforeAllocating) {
    const int type = GetParam();
    FakeBand band;
    HardwareFftRequestImpl request(0, &band, nullptr, type);
    std::vector<std::uint8_t> sweeps;
    // Claims 2147483647 sweeps with no byte after the count. Space reserved from that number alone
    // would exhaust memory.
    put32(sweeps, 0x7FFFFFFF);
    EXPECT_FALSE(restoreFrom(request, sweeps));
    std::vector<std::uint8_t> points;
    put32(points, 1);
    put32(points, 9);
    // One sweep, whose count of 4294967280 is followed by only 16 bytes. The number has to be held
    // against what is left in the file before memory is taken.
    put32(points, 0xFFFFFFF0u);
    points.resize(points.size() + 16, 0);
    EXPECT_FALSE(restoreFrom(request, points));
    EXPECT_EQ(request.getSweepCount(), 0);
    // A refused section leaves the request open and empty, ready for live messages.
    EXPECT_EQ(request.status(), kestor::STREAM_OPEN_NO_DATA);
}

// Types 0 and 1 hold a byte a point, type 3 packs two points in three bytes.
INSTANTIATE_TEST_SUITE_P(EveryPointFormat, SavedState, ::testing::Values(0, 1, 3));

TEST(RtFftPlotBuffer, WindowsFromTheBandEdges) {
    // First and last are point indexes, and the last one is included. 2410000 lies 10000 kHz above
    // the lower edge, so it is point 100; 2420000 gives 200, and the last point is the one before
    // it, 199. An empty window has last = first - 1: the reversed one starts at 600 and ends at
    // 599 instead of running backwards.
    struct Case {
        std::int64_t start;
        std::int64_t stop;
        int first;
        int last;
    };
    // 1000 points over 2400000..2500000 kHz: 100 kHz a point.
    const Case cases[] = {
        {2400000, 2500000, 0, 999},  {2300000, 2600000, 0, 999},  // at or beyond the edges
        {2410000, 2420000, 100, 199}, {2450050, 2450050, 500, 499}, // zero width: no point
        {2460000, 2440000, 600, 599}, {2600000, 2700000, 1000, 999},
    };
    for (const Case& c : cases) {
        const auto window = RtFftPlotBufferImpl::windowFor(c.start, c.stop, 2400000, 2500000, 1000);
        EXPECT_EQ(window.first, c.first) << c.start << ".." << c.stop;
        EXPECT_EQ(window.last, c.last) << c.start << ".." << c.stop;
    }
    const auto noSweep = RtFftPlotBufferImpl::windowFor(2410000, 2420000, 2400000, 2500000, 0);
    EXPECT_EQ(noSweep.first, 0);
    // With no points the window is 0..-1, which is empty by the same rule.
    EXPECT_EQ(noSweep.last, -1);
    const auto noWidth = RtFftPlotBufferImpl::windowFor(2410000, 2420000, 2400000, 2400000, 100);
    // A band without width gives no step to divide by, so the window covers all 100 points.
    EXPECT_EQ(noWidth.last - noWidth.first + 1, 100);
}

TEST(RtFftPlotBuffer, PicksUpTheWindowOnceSweepsArrive) {
    FakeBand band(2400000, 2500000);
    HardwareFftRequestImpl request(0, &band, nullptr, 2);
    RecordingCallback callback;
    // Built before a sweep has come, so the point count is still unknown and the window is empty.
    // The test does not delete the buffer; close() is the last call made on it.
    auto* buffer = new RtFftPlotBufferImpl(&request, 2425000, 2450000, &callback);
    EXPECT_EQ(buffer->getNumPoints(), 0);
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    request.writeStreamMsg(fftMessage(5, ramp(100)).get());
    EXPECT_EQ(callback.count(), 1u);
    // The first sweep has 100 points over 100000 kHz, 1000 kHz a point. The window is then 25..49,
    // which makes 25 points.
    EXPECT_EQ(buffer->getNumPoints(), 25);
    EXPECT_EQ(buffer->size(), 1);
    FftSweep dst(2, 25);
    EXPECT_EQ(buffer->cpyLastSweep(&dst), 25);
    // Point 0 of the copy is point 25 of the sweep, whose byte is 25; this type reads it unscaled.
    EXPECT_FLOAT_EQ(dst.getPoint(0), 25.0f);
    FftSweepCache caches(2);
    caches.addSweep(std::make_unique<FftSweep>(2, 25));
    EXPECT_EQ(buffer->cpySweeps(&caches), 1);
    EXPECT_EQ(buffer->getFftType(), 2);

    // Cuts the buffer off from the request: it reads as closed and empty from here on, while the
    // request goes on collecting.
    buffer->disable();
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(buffer->cpyLastSweep(&dst), 0);
    EXPECT_EQ(buffer->getSweepCount(), 0);
    request.writeStreamMsg(fftMessage(6, ramp(100)).get());
    EXPECT_EQ(callback.count(), 1u);  // no longer listening
    buffer->close();
    EXPECT_EQ(request.getSweepCount(), 2);  // the request is not the buffer's
}

}  // namespace
}  // namespace sweeptest

// The device records' road: sinks called on another thread fill the inbox, one notice per
// empty inbox, and the GUI side takes everything in arrival order; records without a pointer
// or a BSSID never arrive, and what is never taken is freed with the inbox.

#include "common/DeviceRecordBuilders.h"

#include "devices/DeviceRecordSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace {

void deliver(NotificationCallback& sink, const NetworkDevice* record)
{
    sink.word1 = reinterpret_cast<std::uintptr_t>(record);
    sink.notify();
}

TEST(DeviceRecordSinkTest, OnlyRecordsWithAPointerAndABssidArrive)
{
    int notices = 0;
    DeviceRecordInbox inbox([&] { ++notices; });
    BssRecordSink networks(inbox);
    InterfererRecordSink interferers(inbox);
    Bss hidden = testcommon::MakeBss("Lab-Guest");
    hidden.macValid = 0;
    deliver(networks, nullptr);
    deliver(networks, &hidden);
    deliver(interferers, nullptr);
    EXPECT_EQ(notices, 0);

    const Bss shown = testcommon::MakeBss("Warehouse");
    const Interferer oven = testcommon::MakeInterferer(7);
    deliver(networks, &shown);
    deliver(interferers, &oven);
    EXPECT_EQ(notices, 1);
    std::vector<PostedDeviceRecord> taken = inbox.TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].kind, DeviceKind::Bss);
    EXPECT_EQ(taken[1].kind, DeviceKind::Interferer);
    EXPECT_EQ(static_cast<const Interferer&>(*taken[1].record).instanceId, 7u);
    deliver(interferers, &oven);  // left in the inbox: freed with it
    EXPECT_EQ(notices, 2);
}

TEST(DeviceRecordSinkTest, AThreadsRecordsArriveInOrderWithOneNoticePerEmptyInbox)
{
    constexpr std::uint64_t kRecords = 20'000;
    std::mutex lock;
    std::condition_variable noticed;
    int pending = 0;
    int notices = 0;
    DeviceRecordInbox inbox([&] {
        std::lock_guard<std::mutex> hold(lock);
        ++pending;
        ++notices;
        noticed.notify_one();
    });
    InterfererRecordSink sink(inbox);
    std::thread delivery([&] {
        Interferer record = testcommon::MakeInterferer(0);
        for (std::uint64_t id = 1; id <= kRecords; ++id) {
            record.instanceId = id;
            deliver(sink, &record);
        }
    });
    std::uint64_t next = 1;
    int takes = 0;
    while (next <= kRecords) {
        {
            std::unique_lock<std::mutex> hold(lock);
            noticed.wait(hold, [&] { return pending > 0; });
            pending = 0;
        }
        ++takes;
        for (const PostedDeviceRecord& posted : inbox.TakeAll())
            EXPECT_EQ(static_cast<const Interferer&>(*posted.record).instanceId, next++);
    }
    delivery.join();
    EXPECT_EQ(next, kRecords + 1);
    EXPECT_LE(notices, takes + 1);
}

}  // namespace

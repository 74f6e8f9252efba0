// The devices view's buffers over the fake session: opened with the sinks, the interferers
// required and the networks only where the session has a Wi-Fi band, the first fill's copy and
// the records posted through the sinks.

#include "common/DeviceRecordBuilders.h"
#include "common/FakeDeviceBuffers.h"
#include "common/FakeDeviceLists.h"
#include "common/FakeKestor.h"

#include "devices/DevicesFeed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::_;
using ::testing::Return;
using ::testing::SaveArg;

TEST(DevicesFeedTest, CopiesEverythingThenTakesWhatTheSinksPosted)
{
    ::testing::NiceMock<testcommon::FakeKestor> session;
    auto* interferers = new testcommon::FakeInterfererBuffer;
    interferers->ownRecords = {testcommon::MakeInterferer(1)};
    interferers->history = {testcommon::MakeInterferer(2)};
    auto* networks = new testcommon::FakeBssBuffer;
    networks->ownRecords = {testcommon::MakeBss("Warehouse")};
    NotificationCallback* networkSink = nullptr;
    NotificationCallback* interfererSink = nullptr;
    EXPECT_CALL(session, openBssBuffer(_)).WillOnce(::testing::DoAll(SaveArg<0>(&networkSink), Return(networks)));
    EXPECT_CALL(session, openInterfererBuffer(_))
        .WillOnce(::testing::DoAll(SaveArg<0>(&interfererSink), Return(interferers)));

    int notices = 0;
    DevicesFeed feed([&] { ++notices; });
    ASSERT_TRUE(feed.Open(session));
    EXPECT_EQ(feed.Interferers(), interferers);
    const std::vector<PostedDeviceRecord> all = feed.CopyAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(static_cast<const Interferer&>(*all[1].record).instanceId, 2u);  // the history too
    EXPECT_EQ(all[2].kind, DeviceKind::Bss);

    const Interferer posted = testcommon::MakeInterferer(9);
    interfererSink->word1 = reinterpret_cast<std::uintptr_t>(&posted);
    interfererSink->notify();
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(feed.TakePosted().size(), 1u);
    feed.Close();  // the fakes delete themselves on close
    EXPECT_FALSE(feed.IsOpen());
    EXPECT_EQ(feed.Networks(), nullptr);
}

TEST(DevicesFeedTest, ARefusedInterfererListLeavesNoneOpen)
{
    ::testing::NiceMock<testcommon::FakeKestor> session;
    EXPECT_CALL(session, openInterfererBuffer(_)).WillOnce(Return(nullptr));
    EXPECT_CALL(session, openBssBuffer(_)).Times(0);
    DevicesFeed feed([] {});
    EXPECT_FALSE(feed.Open(session));
    EXPECT_FALSE(feed.IsOpen());
    EXPECT_TRUE(feed.CopyAll().empty());
}

// A session without a Wi-Fi band (an RFID sensor) refuses the networks: the interferers still list.
TEST(DevicesFeedTest, ARefusedNetworkListLeavesTheInterferersOpen)
{
    ::testing::NiceMock<testcommon::FakeKestor> session;
    testcommon::FakeDeviceLists lists(session);
    lists.refuseNetworks = true;
    lists.interferers = {testcommon::MakeInterferer(1), testcommon::MakeInterferer(2)};
    DevicesFeed feed([] {});
    ASSERT_TRUE(feed.Open(session));
    EXPECT_EQ(feed.Networks(), nullptr);
    EXPECT_EQ(feed.CopyAll().size(), 2u);
    feed.Close();
    EXPECT_FALSE(feed.IsOpen());
}

}  // namespace

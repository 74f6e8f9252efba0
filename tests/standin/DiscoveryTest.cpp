#include "Commands.h"
#include "StandInFixture.h"
#include "StaticScene.h"

#include <algorithm>

namespace standin_test {
namespace {

TEST(StandInDiscovery, ReplyNamesMacVersionAndHolder) {
    auto standIn = startStandIn(remoteOptions());
    std::optional<Bytes> reply = discover(REMOTE_SENSOR, standIn->port());
    ASSERT_TRUE(reply);
    ASSERT_GE(reply->size(), 52u);
    EXPECT_TRUE(std::equal(std::begin(MAGIC), std::end(MAGIC), reply->begin()));
    // The length at offset 8 counts from itself on, so a 52-byte reply carries 44.
    EXPECT_EQ(get16(*reply, 8), reply->size() - 8);
    EXPECT_EQ(get16(*reply, 10), 0x0100);
    EXPECT_EQ(get16(*reply, 12), 0);
    EXPECT_EQ(macOf(*reply), brevind::StaticScene(1, 1).platform().mac);
    EXPECT_EQ(get32(*reply, 32), 0x01010000u);
    EXPECT_EQ(get32(*reply, 36), 0u) << "free sensor";

    auto client = connectClient(*standIn);
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->receiveType(0x0206)) << "joined";
    reply = discover(REMOTE_SENSOR, standIn->port());
    ASSERT_TRUE(reply);
    EXPECT_EQ(get32(*reply, 36), client->local().address) << "the master holds the sensor";

    // The Poll reply over TCP is the discovery reply without its magic.
    const std::optional<Bytes> poll = client->request(simpleCommand(0x0000));
    ASSERT_TRUE(poll);
    // Without the 8-byte magic, offset 14 here is 6 there; the 26 bytes compared end with the
    // holder at 36 to 39.
    EXPECT_TRUE(std::equal(reply->begin() + 14, reply->begin() + 40, poll->begin() + 6));
}

TEST(StandInDiscovery, HighestVersionIsTheOneChosen) {
    for (std::uint32_t version : {0x01000001u, 0x01000002u, 0x0100FFFFu}) {
        brevind::Options options = remoteOptions();
        options.version = version;
        auto standIn = startStandIn(options);
        const std::optional<Bytes> reply = discover(REMOTE_SENSOR, standIn->port());
        ASSERT_TRUE(reply);
        EXPECT_EQ(get32(*reply, 32), version);
    }
}

}  // namespace
}  // namespace standin_test

/*
 * Feeds hand-built access point messages straight into a Wifi802RequestImpl, with fakes in place
 * of the session and the stream, and checks the network table that results. A message goes through
 * writeStreamMsg, which updates the table and tells the listeners; the tests then compare copies
 * of the table, the walk over active networks and the listener's counts. An active network is kept
 * under its MAC with tag 0, and going down moves it to a key made from its first-seen time. Much
 * of what is tested follows from that move: histories, key clashes, the bound on retired records
 * and reclassification.
 */
#include "EventFakes.h"

#include "events/Wifi802RequestImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace eventstest {
namespace {

using kestor::BssBufferImpl;
using kestor::Wifi802RequestImpl;

// The two addresses differ in their last two bytes, and MAC_A's key sorts before MAC_B's. Tests
// that read table()[0] and table()[1] rely on this order.
constexpr std::uint8_t MAC_A[6] = {0x00, 0x1A, 0x6B, 0xA0, 0x01, 0x01};
constexpr std::uint8_t MAC_B[6] = {0x00, 0x1A, 0x6B, 0xA0, 0x02, 0x02};

// Builds a complete message for one network; a test changes just the fields it is about.
// stationCode is left at its default, which the request treats as live, so the category is looked
// up in the session.
Wifi802EventData bssEvent(std::uint32_t kind, const std::uint8_t (&mac)[6], std::int32_t time,
                          std::uint32_t channelId = 6, std::uint32_t channelMHz = 2437, float rssi = -60.0f) {
    Wifi802EventData e;
    e.kind = kind;
    e.timestamp = time;
    e.macValid = 1;
    std::memcpy(e.mac, mac, 6);
    e.channelId = channelId;
    e.channelMHz = channelMHz;
    e.rssi = rssi;
    // byteA carries the length of the SSID. The copy below brings no terminator, so readers must
    // go by this length.
    e.byteA = 5;
    std::memcpy(e.ssid, "Alpha", 5);
    e.rateCount = 2;
    e.rates[0] = 0x82;
    e.rates[1] = 0x84;
    return e;
}

constexpr auto KIND_UP = Wifi802RequestImpl::KIND_UP;
constexpr auto KIND_DOWN = Wifi802RequestImpl::KIND_DOWN;
constexpr auto KIND_UPDATE = Wifi802RequestImpl::KIND_UPDATE;

// Each test gets a request with an open fake stream and one listener already attached, so
// listener.count starts at 0 and covers whatever the test delivers.
class Wifi802RequestTest : public ::testing::Test {
protected:
    Wifi802RequestTest() {
        links.addWifiChannels();
        request = std::make_unique<Wifi802RequestImpl>(links, &sarn, nullptr, ChannelMap{});
        request->addListener(&listener);
    }

    // Takes the message by value and returns that copy after the request has handled it, so a test
    // can see what was written back into it, such as the category in stationCode.
    Wifi802EventData deliver(Wifi802EventData e) {
        EXPECT_TRUE(request->writeStreamMsg(&e));
        return e;
    }
    // Copies the table in key order, at most 100 records. A test that expects more needs its own
    // larger buffer.
    std::vector<Bss> table() {
        std::vector<Bss> out(100);
        out.resize(static_cast<std::size_t>(request->cpyBss(out.data(), 100)));
        return out;
    }
    // MAC, first seen and level of each record: enough to tell two records apart.
    static std::vector<std::string> names(const std::vector<Bss>& records) {
        // The id is built with tag 0 even for a retired record, so the active and retired records
        // of one MAC differ here by their times, level and suffix, not by their key.
        std::vector<std::string> out;
        for (const Bss& r : records)
            out.push_back(std::to_string(NetworkDevice::makeBSSId(r.mac, 0)) + "@" + std::to_string(r.firstSeen) +
                          "/" + std::to_string(r.rssi) + (r.active != 0 ? "" : " retired"));
        return out;
    }

    // The request is declared last and so destroyed first, while the links, stream and listener it
    // was given still exist; its destructor closes the stream through sarn.
    FakeLinks links;
    FakeSarn sarn;
    Listener<Bss> listener;
    std::unique_ptr<Wifi802RequestImpl> request;
};

TEST_F(Wifi802RequestTest, ChannelListAt2437MHz) {
    struct Case {
        float rssi;
        std::vector<std::uint32_t> channels;
    } cases[] = {
        {-60.0f, {3, 4, 5, 6, 7, 8, 9}},  // ids 3-9 tested; 2 and 10 lie too far
        {-85.0f, {4, 5, 6, 7, 8}},        // 3 and 9 heard 10 dB down at -95
        {-90.0f, {5, 6, 7}},              // 4 and 8 at -94
        {-95.0f, {}},
    };
    // Channel n is centred on 2407 + 5n MHz, so ids 3 and 9 are 15 MHz away and ids 2 and 10 are
    // 20 MHz away. The level falls with distance: at -85 the channels 10 MHz away are heard at -89
    // and kept, at -90 they drop to -94 and go. At -95 even channel 6 itself is too weak, which
    // leaves an empty list.
    for (const Case& c : cases) {
        Bss record = Wifi802RequestImpl::convert(bssEvent(KIND_UP, MAC_A, 1, 6, 2437, c.rssi));
        Wifi802RequestImpl::computeChannels(record, links);
        EXPECT_EQ(std::vector<std::uint32_t>(record.channelIds, record.channelIds + record.channelCount), c.channels)
            << c.rssi;
    }
    // A channel id whose centre lies outside the plan or the tolerance is left out.
    links.channels[6].lowHz = 5170000000;  // id 7 now centred on 5181 MHz
    // Index 6 holds id 7. The id is still within 3 to 9, but its centre is now far from 2437 MHz,
    // so the list gets a gap instead of ending there.
    links.channels[6].highHz = 5192000000;
    Bss record = Wifi802RequestImpl::convert(bssEvent(KIND_UP, MAC_A, 1, 6, 2437, -60.0f));
    Wifi802RequestImpl::computeChannels(record, links);
    EXPECT_EQ(std::vector<std::uint32_t>(record.channelIds, record.channelIds + record.channelCount),
              (std::vector<std::uint32_t>{3, 4, 5, 6, 8, 9}));
}

TEST_F(Wifi802RequestTest, ConversionCopiesTheMessage) {
    Wifi802EventData e = bssEvent(KIND_UP, MAC_A, 100);
    // Both counts in this message are too large on purpose: a length of 40 must be cut to 32 and a
    // rate count of 12 to 8, or later readers would run past the record's arrays.
    e.byteA = 40;
    std::memset(e.ssid, 'x', sizeof e.ssid);
    e.rateCount = 12;
    e.flagB = 1;
    e.flagC = 1;
    e.byteB = 3;
    e.wordB = 0x1234;
    const Bss r = Wifi802RequestImpl::convert(e);
    EXPECT_EQ(r.ssidLength, 32u);
    EXPECT_EQ(r.rateCount, 8u);
    EXPECT_EQ(std::memcmp(r.mac, MAC_A, 6), 0);
    EXPECT_EQ(r.channelId, 6u);
    EXPECT_EQ(r.channelMHz, 2437u);
    EXPECT_EQ(r.flagB, 1);
    EXPECT_EQ(r.flagC, 1);
    EXPECT_EQ(r.byteB, 3u);
    EXPECT_EQ(r.wordB, 0x1234u);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.firstSeen, 100);
    EXPECT_EQ(r.lastSeen, 100);
}

TEST_F(Wifi802RequestTest, DownThenUpKeepsTheRetiredRecord) {
    deliver(bssEvent(KIND_UP, MAC_A, 1000));
    Wifi802EventData update = bssEvent(KIND_UPDATE, MAC_A, 1010, 6, 2437, -50.0f);
    update.byteB = 4;
    // An update changes the record in place: the level and byteB are new, while the first-seen
    // time stays 1000. That time later decides the retired key.
    deliver(update);
    ASSERT_EQ(table().size(), 1u);
    EXPECT_FLOAT_EQ(table()[0].rssi, -50.0f);
    EXPECT_EQ(table()[0].byteB, 4u);
    deliver(bssEvent(KIND_DOWN, MAC_A, 1020));
    // The second appearance starts a new record with its own first-seen time. Had the first one
    // stayed under the active key, it would be overwritten here and its history lost.
    deliver(bssEvent(KIND_UP, MAC_A, 1030));
    const auto records = table();
    ASSERT_EQ(records.size(), 2u);
    const std::uint64_t activeKey = NetworkDevice::makeBSSId(MAC_A, 0);
    // Key order: the active key (tag 0) before the retired one (tag = first seen).
    EXPECT_EQ(records[0].active, 1);
    EXPECT_EQ(records[0].firstSeen, 1030);
    EXPECT_EQ(records[1].active, 0);
    EXPECT_EQ(records[1].firstSeen, 1000);
    EXPECT_EQ(records[1].lastSeen, 1020);
    EXPECT_EQ(Wifi802RequestImpl::downKey(records[1]), NetworkDevice::makeBSSId(MAC_A, 1000));
    EXPECT_NE(Wifi802RequestImpl::downKey(records[1]), activeKey);
    EXPECT_EQ(listener.count, 4);
}

TEST_F(Wifi802RequestTest, RetirementsShareAKeyWhenFirstSeenAgreesInItsLow16Bits) {
    struct Case {
        std::int32_t secondFirstSeen;
        std::size_t retired;
    } cases[] = {{1000 + 5, 2}, {1000 + 65536, 1}};
    for (const Case& c : cases) {
        Wifi802RequestImpl fresh(links, &sarn, nullptr, ChannelMap{});
        // The key holds just 16 bits of the first-seen time. 1000 and 1005 give two keys and two
        // records; 1000 + 65536 = 66536 has the low bits 1000 again, so the second retirement
        // replaces the first.
        for (std::int32_t firstSeen : {1000, c.secondFirstSeen}) {
            Wifi802EventData up = bssEvent(KIND_UP, MAC_A, firstSeen);
            Wifi802EventData down = bssEvent(KIND_DOWN, MAC_A, firstSeen + 2);
            fresh.writeStreamMsg(&up);
            fresh.writeStreamMsg(&down);
        }
        std::vector<Bss> out(10);
        out.resize(static_cast<std::size_t>(fresh.cpyBss(out.data(), 10)));
        EXPECT_EQ(out.size(), c.retired) << c.secondFirstSeen;
        // The later retirement is last in both cases: by key order when there are two records, and
        // as the survivor when there is one.
        EXPECT_EQ(out.back().firstSeen, c.secondFirstSeen);
    }
    // A first-seen time of 0 in its low 16 bits: retired under the active key + 1.
    Bss record = Wifi802RequestImpl::convert(bssEvent(KIND_UP, MAC_A, 65536 * 3));
    EXPECT_EQ(Wifi802RequestImpl::downKey(record), NetworkDevice::makeBSSId(MAC_A, 0) + 1);
}

// Access points that come and go for weeks leave a bounded table: the longest-retired
// records go first, active ones stay, and every retirement is still told.
TEST_F(Wifi802RequestTest, RetiredNetworksStayBoundedLongestRetiredFirst) {
    const std::size_t limit = Wifi802RequestImpl::RETIRED_LIMIT;
    const auto macOf = [](std::size_t i) {
        std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
        return NetworkDevice::makeBSSId(mac, 0);
    };
    // This network has the oldest time of all but never goes down, so it must survive the
    // trimming.
    deliver(bssEvent(KIND_UP, MAC_A, 1));
    // Each pass uses a new MAC with i in its last two bytes. First-seen is 10 throughout, so it
    // cannot decide who goes first; last-seen is 100 + i and rises with each retirement.
    for (std::size_t i = 0; i < limit + 12; ++i) {
        Wifi802EventData up = bssEvent(KIND_UP, MAC_B, 10);
        Wifi802EventData down = bssEvent(KIND_DOWN, MAC_B, static_cast<std::int32_t>(100 + i));
        std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
        std::memcpy(up.mac, mac, 6);
        std::memcpy(down.mac, mac, 6);
        deliver(up);
        deliver(down);
    }
    EXPECT_EQ(listener.count, static_cast<int>(1 + 2 * (limit + 12)));
    // Room beyond the limit, so that a table grown too large would show up as a wrong size rather
    // than be cut off by the copy.
    std::vector<Bss> records(limit + 100);
    records.resize(static_cast<std::size_t>(request->cpyBss(records.data(), static_cast<int>(records.size()))));
    ASSERT_EQ(records.size(), limit + 1);
    EXPECT_EQ(request->bssCount(), static_cast<int>(limit + 1));
    std::size_t active = 0;
    std::int32_t earliest = std::numeric_limits<std::int32_t>::max();
    for (const Bss& record : records) {
        active += record.active != 0;
        if (record.active == 0) {
            earliest = std::min(earliest, record.lastSeen);
            EXPECT_NE(NetworkDevice::makeBSSId(record.mac, 0), macOf(11));  // among the twelve gone
        }
    }
    EXPECT_EQ(active, 1u);
    // The twelve dropped records are i = 0 to 11, last seen at 100 to 111, so the oldest one left
    // was last seen at 112.
    EXPECT_EQ(earliest, 100 + 12);
}

TEST_F(Wifi802RequestTest, ActiveWalkIsTheTableWithoutItsRetiredRecords) {
    // MAC_A retired with a first-seen time of 0 in its low 16 bits is kept under the active
    // key + 1: the active key of MAC_NEXT, whose record it replaces, and the other way round.
    constexpr std::uint8_t MAC_NEXT[6] = {0x01, 0x1A, 0x6B, 0xA0, 0x01, 0x01};
    constexpr std::int32_t CLASH = 65536 * 3;
    auto walked = [](Wifi802RequestImpl& r) {
        std::vector<Bss> out;
        r.forEachActiveBss([&](const Bss& b) { out.push_back(b); });
        return out;
    };
    auto unretired = [](std::vector<Bss> records) {
        std::erase_if(records, [](const Bss& b) { return b.active == 0; });
        return records;
    };
    // The second member is the number of active networks after the step. In the eighth step two go
    // at once: MAC_A retires, and its record lands on the key of the active MAC_NEXT, which leaves
    // MAC_B alone.
    const struct Step {
        Wifi802EventData event;
        std::size_t active;
    } steps[] = {
        {bssEvent(KIND_UP, MAC_A, 10), 1},
        {bssEvent(KIND_UP, MAC_B, 11), 2},
        {bssEvent(KIND_UPDATE, MAC_B, 12, 6, 2437, -40.0f), 2},
        {bssEvent(KIND_DOWN, MAC_A, 20), 1},
        {bssEvent(KIND_UP, MAC_A, 30), 2},
        {bssEvent(KIND_UP, MAC_NEXT, 40), 3},
        {bssEvent(KIND_UP, MAC_A, CLASH), 3},      // replaces the active MAC_A
        {bssEvent(KIND_DOWN, MAC_A, CLASH + 5), 1},  // retired over MAC_NEXT
        {bssEvent(KIND_UP, MAC_NEXT, CLASH + 9), 2},  // back over the retirement
        {bssEvent(KIND_DOWN, MAC_B, CLASH + 9), 1},
    };
    // Checked after each step, since an index of active records that missed a replacement could be
    // put right again by a later event.
    for (const Step& step : steps) {
        deliver(step.event);
        const auto records = table();
        EXPECT_EQ(names(walked(*request)), names(unretired(records))) << step.event.timestamp;
        EXPECT_EQ(walked(*request).size(), step.active) << step.event.timestamp;
    }

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    request->save(file);
    // Going from writing to reading on the same file needs a reposition in between, and the
    // restore has to start at the first byte.
    std::rewind(file);
    Wifi802RequestImpl restored(links, &sarn, nullptr, ChannelMap{});
    EXPECT_TRUE(restored.restoreState(file, Wifi802RequestImpl::SAVE_MAJOR, Wifi802RequestImpl::SAVE_MINOR));
    std::fclose(file);
    EXPECT_EQ(names(walked(restored)), names(walked(*request)));
    // A restore replaces the whole index too.
    std::FILE* empty = std::tmpfile();
    ASSERT_NE(empty, nullptr);
    // A record count of zero is a complete saved state. Restoring it into a request that already
    // holds networks must leave none of them in the walk.
    const std::uint32_t none = 0;
    std::fwrite(&none, 4, 1, empty);
    std::rewind(empty);
    EXPECT_TRUE(restored.restoreState(empty, Wifi802RequestImpl::SAVE_MAJOR, Wifi802RequestImpl::SAVE_MINOR));
    std::fclose(empty);
    EXPECT_TRUE(walked(restored).empty());
}

TEST_F(Wifi802RequestTest, UnknownNetworksAndEventsWithoutMac) {
    // Without a record for the MAC, neither a down nor an update creates one, and no listener is
    // told.
    deliver(bssEvent(KIND_DOWN, MAC_B, 10));
    deliver(bssEvent(KIND_UPDATE, MAC_B, 10));
    EXPECT_EQ(listener.count, 0);
    Wifi802EventData nic = bssEvent(0, MAC_B, 10);
    // An event without a valid MAC is still passed on, but with a null record, so listeners must
    // be ready for that. The address bytes left in the message are not used for the table.
    nic.macValid = 0;
    deliver(nic);
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(listener.nullRecords, 1);
    EXPECT_EQ(request->bssCount(), 0);
}

TEST_F(Wifi802RequestTest, CategoriesLiveRecordedAndAdHoc) {
    links.networks[NetworkDevice::makeBSSId(MAC_A, 0)] = -7;
    // Live (-1): the session's category, written back into the message.
    const Wifi802EventData live = deliver(bssEvent(KIND_UP, MAC_A, 10));
    EXPECT_EQ(live.stationCode, -7);
    EXPECT_EQ(table()[0].category, -7);
    // Recorded: its own category, the session not asked.
    const int lookups = links.networkLookups;
    Wifi802EventData recorded = bssEvent(KIND_UP, MAC_B, 10);
    recorded.stationCode = 7;
    deliver(recorded);
    EXPECT_EQ(links.networkLookups, lookups);
    EXPECT_EQ(table()[1].category, 7);
    // Ad hoc whatever the code says.
    Wifi802EventData adHoc = bssEvent(KIND_UP, MAC_B, 20);
    // The event replaces MAC_B's active record, which is why the result is still at index 1.
    adHoc.flagA = 1;
    adHoc.stationCode = 7;
    deliver(adHoc);
    EXPECT_EQ(table()[1].category, -2);
}

TEST_F(Wifi802RequestTest, ReclassificationTellsOnlyTheChangedNetworks) {
    deliver(bssEvent(KIND_UP, MAC_A, 10));
    deliver(bssEvent(KIND_UP, MAC_B, 10));
    deliver(bssEvent(KIND_DOWN, MAC_B, 20));
    const int before = listener.count;
    // The category is filed under the MAC with tag 0, yet it must reach MAC_B's retired record,
    // which is kept under another key. MAC_A's category does not change, so one notification is
    // expected, and none on a second call.
    links.networks[NetworkDevice::makeBSSId(MAC_B, 0)] = -7;
    request->reclassify();
    ASSERT_EQ(listener.count, before + 1);
    const Bss& told = listener.records.back();
    EXPECT_EQ(std::memcmp(told.mac, MAC_B, 6), 0);
    EXPECT_EQ(told.category, -7);
    request->reclassify();
    EXPECT_EQ(listener.count, before + 1);
}

TEST_F(Wifi802RequestTest, ReclassificationRebuildsTheMessage) {
    struct Rebuilt : NotificationCallback {
        void notify() override {
            // word2 carries the address of the message. The fields are copied out inside the call,
            // so nothing here depends on the message lasting longer.
            const auto* e = reinterpret_cast<const Wifi802EventData*>(word2);
            kind = e->kind;
            category = e->stationCode;
            time = e->timestamp;
            ssid.assign(reinterpret_cast<const char*>(e->ssid), e->byteA);
        }
        std::uint32_t kind = 0;
        std::int32_t category = 0;
        std::int32_t time = 0;
        std::string ssid;
    } rebuilt;
    deliver(bssEvent(KIND_UP, MAC_A, 10));
    deliver(bssEvent(KIND_DOWN, MAC_A, 20));
    // Added after both deliveries, so what it holds can only come from reclassify().
    request->addListener(&rebuilt);
    links.networks[NetworkDevice::makeBSSId(MAC_A, 0)] = -3;
    request->reclassify();
    // No stream message exists at this point; the fields come from the stored record. A retired
    // record gives the down kind, and the time is its last-seen 20, not its first-seen 10.
    EXPECT_EQ(rebuilt.kind, KIND_DOWN);
    EXPECT_EQ(rebuilt.category, -3);
    EXPECT_EQ(rebuilt.time, 20);
    EXPECT_EQ(rebuilt.ssid, "Alpha");
}

TEST_F(Wifi802RequestTest, EndOfStreamAndCloseStream) {
    Listener<Bss> client;
    auto* buffer = new BssBufferImpl(request.get(), &client);
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    deliver(bssEvent(KIND_UP, MAC_A, 10));
    EXPECT_EQ(client.count, 1);
    EXPECT_EQ(buffer->size(), 1);

    SarnNotification ended;
    ended.code = 0x30000007;
    // On this notification the request closes its stream by itself, and the buffer reports that it
    // is no longer open.
    request->notify(&ended);
    EXPECT_EQ(sarn.closes, 1);
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    // The message is still accepted, but the buffer keeps showing the one network it had when the
    // stream ended, in its count, its copy and its walk alike.
    deliver(bssEvent(KIND_UP, MAC_B, 10));
    EXPECT_EQ(buffer->getBssCount(), 1);
    Bss out[2];
    EXPECT_EQ(buffer->cpyBss(out, 2), 1);
    int walked = 0;
    buffer->forEachActiveBss([&](const Bss&) { ++walked; });
    EXPECT_EQ(walked, 1);
    buffer->close();

    // The stream was closed when it ended, so closing again must not reach sarn a second time.
    request->closeStream();
    EXPECT_EQ(sarn.closes, 1);
    // A buffer without a request behaves as a closed, empty one: nothing is copied, and the walk
    // leaves the counter at 1.
    BssBufferImpl orphan(nullptr, &client);
    EXPECT_EQ(orphan.status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(orphan.cpyBss(out, 2), 0);
    orphan.forEachActiveBss([&](const Bss&) { ++walked; });
    EXPECT_EQ(walked, 1);
}

// Uses its own fakes instead of the fixture, whose constructor would already have opened a stream.
TEST(Wifi802RequestOpen, RefusedStreamAndDestructor) {
    FakeLinks links;
    FakeSarn sarn;
    sarn.refuse = true;
    {
        Wifi802RequestImpl refused(links, &sarn, nullptr, ChannelMap{});
        EXPECT_TRUE(refused.isClosed());
    }
    sarn.refuse = false;
    { Wifi802RequestImpl request(links, &sarn, nullptr, ChannelMap({{6, 2437000, 11000}})); }
    // One close covers both requests: the refused one had nothing to close, and the other closed
    // its stream in its destructor.
    EXPECT_EQ(sarn.closes, 1);
}

}  // namespace
}  // namespace eventstest

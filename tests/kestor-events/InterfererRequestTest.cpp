/*
 * Checks how interferer events become records and what listeners and buffers then see of them. The
 * fake sensor gets no feed, so the tests hand events to writeStreamMsg on their own thread and can
 * check the result at once. An up event makes a current record, an update changes it and a down
 * event moves it to the history; the copy calls then return the current records or both sets
 * merged. The fake session links supply the sensor status, the categories and the types that
 * instance numbers count by. The last tests cover the stream's closing and a refused opening.
 */
#include "EventFakes.h"

#include "events/InterfererRequestImpl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace eventstest {
namespace {

using kestor::InterfererBufferImpl;
using kestor::InterfererRequestImpl;

constexpr int MICROWAVE = 10;
constexpr int BLUETOOTH = 20;

// Transmitter i gets power -50 - i and kind i % 3, so the values stay distinguishable after
// conversion. The all-ones words2 entries read as -1 once taken as signed. A negative templateId
// leaves the template field as constructed, which converts to "no template"; zero transmitters
// leaves the four lists empty.
InterfererEventData event(std::uint32_t kind, std::uint32_t deviceId, std::int32_t time, int transmitters = 1,
                          int templateId = MICROWAVE) {
    InterfererEventData e;
    e.event = kind;
    e.deviceId = deviceId;
    e.timestamp = time;
    if (templateId >= 0)
        e.templateId = {1, static_cast<std::uint32_t>(templateId)};
    for (int i = 0; i < transmitters; ++i) {
        e.floats.push_back(-50.0f - static_cast<float>(i));
        e.ints.push_back(i % 3);
        e.words.push_back(0xFFFFFFF0u + static_cast<std::uint32_t>(i));
        e.words2.push_back(0xFFFFFFFFu);
    }
    return e;
}

constexpr auto EVENT_UP = InterfererEventData::EVENT_UP;
constexpr auto EVENT_DOWN = InterfererEventData::EVENT_DOWN;
constexpr auto EVENT_UPDATE = InterfererEventData::EVENT_UPDATE;

// The request is declared last so that it is destroyed first: its destructor closes the stream
// through sarn, and it was given references to links and the listener, which must still exist
// then.
class InterfererRequestTest : public ::testing::Test {
protected:
    InterfererRequestTest() {
        links.categories = {{MICROWAVE, 1}, {BLUETOOTH, 2}};
        request = std::make_unique<InterfererRequestImpl>(links, &sarn, nullptr, ChannelMap{});
        request->addListener(&listener);
    }

    // A true result means the caller keeps the message (FakeStream releases it in that case), so
    // an event on the stack will do. Dropped events must return true as well, since the tests for
    // them also come through here.
    void deliver(InterfererEventData e) { EXPECT_TRUE(request->writeStreamMsg(&e)); }

    // Room for 1000 records is more than these tests create, so the returned count shows the
    // request's own limits and not the size of the output.
    std::vector<Interferer> all() {
        std::vector<Interferer> out(1000);
        out.resize(static_cast<std::size_t>(request->cpyAllInterferers(out.data(), 1000)));
        return out;
    }
    std::vector<Interferer> current() {
        std::vector<Interferer> out(1000);
        out.resize(static_cast<std::size_t>(request->cpyInterferers(out.data(), 1000)));
        return out;
    }

    FakeLinks links;
    FakeSarn sarn;
    Listener<Interferer> listener;
    std::unique_ptr<InterfererRequestImpl> request;
};

TEST_F(InterfererRequestTest, ConversionCopiesValuesAndClampsArrays) {
    InterfererEventData e = event(EVENT_UP, 0x10001, 1000, 12);
    e.valueA = {1, 7};
    e.valueB = {0, 9};  // kept whether flagged or not
    e.ratio = {1, 0.25f};
    e.dbm8 = {0, -3.0f};
    e.wordD = {1, 0xABCD};
    // Overwrites the twelve generated kinds with five. Entries 0, 1 and 2 pass through, 5 and -4
    // become 0, and transmitters 5 to 7, which have no entry, get -1.
    e.ints = {0, 1, 2, 5, -4};  // values outside 0-2 give 0; beyond the count -1
    e.bytes.assign(25, 0xA5);
    e.extraByte = 11;  // outside -1..10
    e.hasChannels = 1;
    for (std::uint32_t id = 1; id <= 80; ++id)
        e.channels.entries.push_back({id, 2400000 + id, 500});
    // The conversion is static and needs no request; it consults the links only for what the event
    // lacks, such as the category of the template.
    const Interferer r = InterfererRequestImpl::convert(e, links);

    // The inputs exceed the record's fixed arrays: 12 transmitters are cut to 8, 25 address bytes
    // to 20 and 80 channels to 64. The first entries are kept, so the last channel id is 64 and
    // the last power is -50 - 7 = -57.
    EXPECT_EQ(r.transmitterCount, 8);
    EXPECT_EQ(r.addressLength, 20);
    EXPECT_EQ(r.channelCount, 64);
    EXPECT_EQ(r.channelIds[63], 64u);
    const int kinds[8] = {0, 1, 2, 0, 0, -1, -1, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r.transmitters[i].kind, kinds[i]) << i;
    EXPECT_EQ(r.transmitters[0].wideValue, 0xFFFFFFF0u);
    EXPECT_EQ(r.transmitters[0].signedWideValue, -1);
    EXPECT_FLOAT_EQ(r.transmitters[7].power, -57.0f);
    EXPECT_EQ(r.valueA, 7u);
    EXPECT_EQ(r.hasValueA, 1);
    EXPECT_EQ(r.valueB, 9u);
    EXPECT_EQ(r.hasValueB, 0);
    EXPECT_FLOAT_EQ(r.ratio, 0.25f);
    // Unlike valueB, this unflagged value is not carried over: -3 becomes 0.
    EXPECT_FLOAT_EQ(r.dbm8, 0.0f);
    EXPECT_EQ(r.hasWordD, 1);
    EXPECT_EQ(r.deviceType, 0);
    EXPECT_EQ(r.instanceId, 0x10001u);
    EXPECT_EQ(r.lastSeen, 1000);
    EXPECT_EQ(r.templateId, MICROWAVE);
    EXPECT_EQ(r.category, 1);
    EXPECT_EQ(r.active, 1);

    // No template: template -1 and no category; no channel map: count -1.
    const Interferer bare = InterfererRequestImpl::convert(event(EVENT_DOWN, 1, 5, 0, -1), links);
    EXPECT_EQ(bare.templateId, -1);
    EXPECT_EQ(bare.category, -1);
    EXPECT_EQ(bare.channelCount, NetworkDevice::NO_CHANNELS);
    EXPECT_EQ(bare.active, 0);
}

TEST_F(InterfererRequestTest, CategoryFromDeviceTypeOrTemplate) {
    // Device types 2, 3 and 4 give -5 whatever the template, even for the unknown template 99.
    // With -1, 1 or 5 the template decides: 10 gives 1, 20 gives 2, and 99, which the links do not
    // know, gives -1.
    struct Case {
        int deviceType;
        int templateId;
        int category;
    } cases[] = {{-1, MICROWAVE, 1}, {2, MICROWAVE, -5}, {3, BLUETOOTH, -5}, {4, 99, -5}, {5, BLUETOOTH, 2}, {1, 99, -1}};
    for (const Case& c : cases) {
        InterfererEventData e = event(EVENT_UP, 1, 1, 1, c.templateId);
        e.extraByte = c.deviceType;
        EXPECT_EQ(InterfererRequestImpl::convert(e, links).category, c.category) << c.deviceType << " " << c.templateId;
    }
}

TEST_F(InterfererRequestTest, UpThenDownMovesToHistoryKeepingFirstSeen) {
    deliver(event(EVENT_UP, 7, 100));
    deliver(event(EVENT_UPDATE, 7, 150, 2));
    ASSERT_EQ(current().size(), 1u);
    EXPECT_EQ(current()[0].transmitterCount, 2);
    deliver(event(EVENT_DOWN, 7, 200));
    EXPECT_EQ(request->currentCount(), 0);
    EXPECT_EQ(request->totalCount(), 1);
    const auto records = all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].firstSeen, 100);
    EXPECT_EQ(records[0].lastSeen, 200);
    EXPECT_EQ(records[0].active, 0);
    // One notification for each of the three events, the down event included.
    EXPECT_EQ(listener.count, 3);
    EXPECT_EQ(listener.texts.back(), u"data available");
    Interferer found;
    EXPECT_TRUE(request->getInterferer(&found, 7));  // from the history
    EXPECT_EQ(found.lastSeen, 200);
    EXPECT_FALSE(request->getInterferer(&found, 8));
}

// A down event may come without transmitters, where an up or update event without them is dropped.
// The record then keeps its three earlier transmitters and takes only the new time and the
// inactive state.
TEST_F(InterfererRequestTest, DownWithoutTransmittersKeepsTheLastOnes) {
    deliver(event(EVENT_UP, 7, 100, 3));
    deliver(event(EVENT_DOWN, 7, 200, 0));
    const auto records = all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].transmitterCount, 3);
    EXPECT_EQ(records[0].lastSeen, 200);
    EXPECT_EQ(records[0].active, 0);
    // The listeners were told of the record the history keeps.
    ASSERT_EQ(listener.records.size(), 2u);
    EXPECT_EQ(listener.records.back().transmitterCount, 3);
    EXPECT_EQ(listener.records.back().active, 0);
    EXPECT_EQ(listener.records.back().lastSeen, 200);
    EXPECT_EQ(listener.records.back().uniqueId(), records[0].uniqueId());
}

TEST_F(InterfererRequestTest, UpdateWithoutTemplateOrChannelsKeepsTheOldOnes) {
    InterfererEventData up = event(EVENT_UP, 7, 100);
    up.hasChannels = 1;
    up.channels.entries = {{3, 2422000, 11000}, {4, 2427000, 11000}};
    deliver(up);
    // This update has template -1 and no channel map. Neither may wipe what the up event brought,
    // and the instance number must not advance either.
    deliver(event(EVENT_UPDATE, 7, 110, 1, -1));
    auto records = current();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].templateId, MICROWAVE);
    EXPECT_EQ(records[0].category, 1);
    EXPECT_EQ(records[0].channelCount, 2);
    EXPECT_EQ(records[0].channelIds[1], 4u);
    EXPECT_EQ(records[0].instanceNumber, 1);
    // A new template gives the next number of its own type.
    deliver(event(EVENT_UPDATE, 7, 120, 1, BLUETOOTH));
    records = current();
    EXPECT_EQ(records[0].category, 2);
    // The number is 1 again because typesToShow is empty here, so template 20 counts under its own
    // key and this is its first device.
    EXPECT_EQ(records[0].instanceNumber, 1);
    EXPECT_EQ(records[0].firstSeen, 100);
}

TEST_F(InterfererRequestTest, InstanceNumbersCountPerTypeToShow) {
    // Templates 10 and 11 share type 4, so devices 1 and 2 are numbered 1 and 2. Template 20 is
    // alone under type 5 and starts at 1. The checks below rely on current records being copied in
    // order of instance id.
    links.typesToShow = {{MICROWAVE, 4}, {11, 4}, {BLUETOOTH, 5}};
    deliver(event(EVENT_UP, 1, 10, 1, MICROWAVE));
    deliver(event(EVENT_UP, 2, 11, 1, 11));
    deliver(event(EVENT_UP, 3, 12, 1, BLUETOOTH));
    deliver(event(EVENT_UP, 4, 13, 1, 77));  // unknown classifier: counted under its template id
    const auto records = current();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].instanceNumber, 1);
    EXPECT_EQ(records[1].instanceNumber, 2);
    EXPECT_EQ(records[2].instanceNumber, 1);
    EXPECT_EQ(records[3].instanceNumber, 1);
}

// Each rejected event is wrong in one respect only, so a check that stops working shows up in the
// total. The same device 9 is accepted at the end, once the status goes from 2 to 3, which proves
// that the earlier drops left nothing behind.
TEST_F(InterfererRequestTest, DroppedEventsChangeNothing) {
    deliver(event(EVENT_DOWN, 9, 10));            // unknown instance going down
    deliver(event(EVENT_UP, 9, 10, 0));           // no transmitter
    deliver(event(EVENT_UPDATE, 9, 10, 0));       // no transmitter
    deliver(event(17, 9, 10));              // no such event
    links.status = 2;                       // sensor not started
    deliver(event(EVENT_UP, 9, 10));
    EXPECT_EQ(request->totalCount(), 0);
    EXPECT_EQ(listener.count, 0);
    links.status = 3;
    deliver(event(EVENT_UP, 9, 10));
    EXPECT_EQ(request->totalCount(), 1);
}

TEST_F(InterfererRequestTest, HistoryKeepsTheLatest500) {
    for (std::uint32_t id = 1; id <= 501; ++id) {
        deliver(event(EVENT_UP, id, static_cast<std::int32_t>(1000 + id)));
        deliver(event(EVENT_DOWN, id, static_cast<std::int32_t>(2000 + id)));
    }
    const auto records = all();
    ASSERT_EQ(records.size(), 500u);
    // History keys grow with the first-seen time: the first instance went first.
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const Interferer& r) { return r.instanceId == 1; }), 0);
    // Latest first: device 501 was first seen at 1501. Device 1, first seen at 1001, is the one
    // that made room for it.
    EXPECT_EQ(records.front().instanceId, 501u);
}

TEST_F(InterfererRequestTest, AllInterferersLatestFirstHistoryAndCurrentMixed) {
    deliver(event(EVENT_UP, 1, 100));
    deliver(event(EVENT_UP, 2, 300));
    deliver(event(EVENT_UP, 3, 200));
    deliver(event(EVENT_DOWN, 2, 400));
    deliver(event(EVENT_UP, 4, 200));  // equal first-seen times keep history before current, by id
    std::vector<std::uint64_t> ids;
    for (const Interferer& r : all())
        ids.push_back(r.instanceId);
    // Ordered by first-seen time: 300 for device 2, 200 for 3 and 4, 100 for 1. The down event at
    // 400 does not change the place of device 2.
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{2, 3, 4, 1}));
    Interferer out[2];
    EXPECT_EQ(request->cpyAllInterferers(out, 2), 2);
    EXPECT_EQ(request->cpyInterferers(out, 2), 2);
    // Device 2 is in the history, so the current records are 1, 3 and 4 and the second one copied
    // is 3.
    EXPECT_EQ(out[1].instanceId, 3u);
    EXPECT_EQ(request->cpyInterferers(out, 0), 0);

    // No delivered device has instance id 0, so the match has to come from the other fields.
    // Several records share this template and have no address bytes; device 1 is the one expected.
    Interferer key;
    key.instanceId = 0;
    key.templateId = MICROWAVE;
    key.addressLength = 0;
    Interferer found;
    ASSERT_TRUE(request->findInterferer(&found, key));
    EXPECT_EQ(found.instanceId, 1u);
}

TEST_F(InterfererRequestTest, EndOfStreamClosesAndLaterEventsAreDropped) {
    InterfererBufferImpl* buffer = new InterfererBufferImpl(request.get(), nullptr);
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    deliver(event(EVENT_UP, 1, 100));
    SarnNotification ended;
    ended.code = 0x20000006;
    // This notification makes the request close its own stream, after which state() is 1 and the
    // buffer reports it as not open.
    request->notify(&ended);
    EXPECT_EQ(sarn.closes, 1);
    EXPECT_EQ(request->state(), 1);
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    deliver(event(EVENT_UP, 2, 100));
    // The record from before the close stays readable, while the event for device 2 was dropped.
    EXPECT_EQ(buffer->getInterfererCount(), 1);
    EXPECT_EQ(buffer->size(), 1);
    // FakeStream deletes itself in close(), so the request must have let go of its pointer; the
    // close count staying at 1 shows that it did.
    request->closeStream();  // nothing left to close
    EXPECT_EQ(sarn.closes, 1);
    buffer->disable();
    // A disabled buffer answers as if it had no request, although the request still holds one
    // record.
    EXPECT_EQ(buffer->getAllInterfererCount(), 0);
    EXPECT_EQ(buffer->status(), kestor::STREAM_NOT_OPEN);
    buffer->close();
}

TEST_F(InterfererRequestTest, BufferListensUntilDisabled) {
    Listener<Interferer> client;
    auto* buffer = new InterfererBufferImpl(request.get(), &client);
    deliver(event(EVENT_UP, 1, 100));
    EXPECT_EQ(client.count, 1);
    Interferer out[4];
    EXPECT_EQ(buffer->cpyInterferers(out, 4), 1);
    EXPECT_EQ(buffer->cpyAllInterferers(out, 4), 1);
    buffer->close();
    deliver(event(EVENT_UP, 2, 100));
    EXPECT_EQ(client.count, 1);

    // A buffer without a request must answer every call made here with "not open" or zero instead
    // of using the null pointer.
    InterfererBufferImpl orphan(nullptr, &client);
    EXPECT_EQ(orphan.status(), kestor::STREAM_NOT_OPEN);
    EXPECT_EQ(orphan.cpyInterferers(out, 4), 0);
}

TEST(InterfererRequestOpen, RefusedStreamLeavesTheRequestClosed) {
    FakeLinks links;
    FakeSarn sarn;
    sarn.refuse = true;
    // The channel map is a temporary that is gone after this statement, so the request cannot
    // simply refer to it.
    InterfererRequestImpl request(links, &sarn, nullptr, ChannelMap({{1, 2412000, 11000}}));
    EXPECT_EQ(request.state(), 1);
    ASSERT_NE(request.channels, nullptr);
    EXPECT_EQ(request.channels->count(), 1u);  // the request's own copy
    InterfererEventData e = event(EVENT_UP, 1, 1);
    request.writeStreamMsg(&e);
    EXPECT_EQ(request.totalCount(), 0);
}

// The fakes are declared outside the inner block so that their counters can still be read after
// the request is destroyed.
TEST(InterfererRequestOpen, DestructorClosesTheStream) {
    FakeLinks links;
    FakeSarn sarn;
    { InterfererRequestImpl request(links, &sarn, nullptr, ChannelMap{}); }
    EXPECT_EQ(sarn.opened, 1);
    EXPECT_EQ(sarn.closes, 1);
}

}  // namespace
}  // namespace eventstest

// The exported records: constructors, copies, id builders and small operations.

#include <Kestor/Kestor.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Makes texts longer than the fixed arrays, to test where they are cut.
std::u16string units(std::size_t count, char16_t unit) {
    return std::u16string(count, unit);
}

// The name array needs its 32nd unit for the terminator, so 40 units are cut to 31. A null name
// gives an empty text, and assignment must carry the cut name along.
TEST(RfRangeTest, NameIsCutTo31UnitsAndAlwaysEnded) {
    const std::u16string longName = units(40, u'n');
    kestor::RfRange range(2400000000, 2483500000, longName.c_str());
    EXPECT_EQ(std::u16string(range.name), units(31, u'n'));
    kestor::RfRange unnamed(1, 2, nullptr);
    EXPECT_EQ(unnamed.name[0], u'\0');
    kestor::RfRange assigned;
    assigned = range;
    EXPECT_EQ(std::u16string(assigned.name), units(31, u'n'));
    EXPECT_EQ(assigned.lowHz, 2400000000);
    // Passes the id, the channel number, the two frequency limits and the name; the copy must keep
    // both numbers apart, 3 and 11.
    Channel channel(3, 11, 2451000000, 2473000000, u"Channel 11");
    Channel copy(channel);
    EXPECT_EQ(std::u16string(copy.name), u"Channel 11");
    EXPECT_EQ(copy.getId(), 3);
    EXPECT_EQ(copy.getChannelNumber(), 11);
}

// The sum of two limits in Hz, such as 2400000000 + 2483500000 = 4883500000, does not fit in 32
// bits, so the arithmetic has to be done in 64.
TEST(RfRangeTest, CentreAndSpanAreExactIn64Bits) {
    const struct {
        std::int64_t low, high, centre, span;
    } cases[] = {
        {2400000000, 2483500000, 2441750000, 83500000},
        {5150000000, 5850000000, 5500000000, 700000000},
        {902000000, 928000001, 915000000, 26000001},  // odd sum: arithmetic shift rounds down
    };
    for (const auto& c : cases) {
        kestor::RfRange range(c.low, c.high, u"");
        EXPECT_EQ(range.centerFrequency(), c.centre);
        EXPECT_EQ(range.frequencySpan(), c.span);
    }
}

// mac[0] goes to bits 0 to 7 and mac[5] to bits 40 to 47. The top 16 bits tell the ids apart: a
// station has 0xFFFF there, a BSS the low 16 bits of the second argument, so 0x12345678 leaves
// 0x5678.
TEST(NetworkDeviceIdTest, StationAndBssIdsPutTheMacLowestByteFirst) {
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    const std::uint64_t station = NetworkDevice::makeStationId(mac);
    EXPECT_EQ(station & 0xFF, 0x00u);
    EXPECT_EQ((station >> 40) & 0xFF, 0x55u);
    EXPECT_EQ(station >> 48, 0xFFFFu);
    EXPECT_EQ(NetworkDevice::makeBSSId(mac, 0x12345678), 0x5678554433221100ull);
    EXPECT_EQ(NetworkDevice::makeBSSId(mac, 0), 0x0000554433221100ull);
}

// The low 16 bits of the kind go to bits 40 to 55 and the id is shifted left by eight: 0x12345 and
// 7 give 0x2345 and 0x700. An id of -1 also reaches bits 40 to 55, so wide ids overlap the kind.
// The top and bottom bytes stay 0.
TEST(NetworkDeviceIdTest, InterfererIdsKeepTheKindInBits40To55) {
    const struct {
        long kind;
        std::int64_t id;
        std::uint64_t expected;
    } cases[] = {
        {-1, 0, 0x00FFFF0000000000ull},
        {-1, 0x42, 0x00FFFF0000004200ull},
        {0x12345, 0x7, 0x0023450000000700ull},
        {0, -1, 0x00FFFFFFFFFFFF00ull},
    };
    for (const auto& c : cases) {
        const std::uint64_t id = NetworkDevice::makeIntfId(c.kind, c.id);
        EXPECT_EQ(id, c.expected) << c.kind << " " << c.id;
        EXPECT_EQ(id & 0xFF00000000000000ull, 0u);
        EXPECT_EQ(id & 0xFF, 0u);
    }
    Interferer interferer;
    interferer.firstSeen = 1700000000;
    interferer.instanceId = 99;
    // uniqueId takes firstSeen as the kind, of which 16 bits remain, and instanceId as the id;
    // geigerId is the plain instance id.
    EXPECT_EQ(interferer.uniqueId(), NetworkDevice::makeIntfId(1700000000, 99));
    EXPECT_EQ(interferer.geigerId(), 99u);
}

// Steps by distance in MHz, the same on both sides: up to 6 the full power, 7 to 11 four less, 12
// to 16 ten less, and -100 from 17 on. The cases sit on both edges of each step.
TEST(BssTest, PowerFallsWithTheDistanceToTheChannel) {
    Bss bss;
    bss.channelMHz = 2437;
    bss.rssi = -50.0f;
    const struct {
        int channelMHz;
        float expected;
    } cases[] = {{2437, -50.0f}, {2443, -50.0f}, {2431, -50.0f}, {2444, -54.0f}, {2447, -54.0f},
                 {2427, -54.0f}, {2448, -54.0f}, {2449, -60.0f}, {2453, -60.0f}, {2454, -100.0f}, {2457, -100.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(bss.getPower(c.channelMHz), c.expected) << c.channelMHz;
    EXPECT_EQ(bss.getAvgPower(), -50.0f);
}

// The length is separate from the bytes, so a test can make them disagree. Pass no more than
// MAX_INTF_ADDR bytes, since the loop does not check.
Interferer withAddress(std::initializer_list<std::uint8_t> bytes, int length) {
    Interferer interferer;
    int i = 0;
    for (std::uint8_t b : bytes)
        interferer.address[i++] = b;
    interferer.addressLength = length;
    return interferer;
}

TEST(InterfererTest, NetworkTextJoinsTheAddressBytes) {
    Interferer three = withAddress({0x0A, 0x0B, 0x0C}, 3);
    EXPECT_EQ(std::u16string(three.getNetworkStr()), u"0A:0B:0C");
    Interferer none = withAddress({0x0A}, 0);
    EXPECT_EQ(std::u16string(none.getNetworkStr()), u"");

    // All 20 bytes fill the 60 units to the last one with the terminator; a crafted length
    // above 20 stops there too.
    for (int length : {20, 21, 1000, -3}) {
        Interferer full;
        for (std::uint8_t i = 0; i < Interferer::MAX_INTF_ADDR; ++i)
            full.address[i] = static_cast<std::uint8_t>(0xE0 + i);
        full.addressLength = length;
        const std::u16string text = full.getNetworkStr();
        if (length < 0) {
            EXPECT_EQ(text, u"");
            continue;
        }
        // Has to stop the test on failure, because substr throws when its start lies beyond the
        // end of the text.
        ASSERT_EQ(text.size(), 59u) << length;
        EXPECT_EQ(text.substr(0, 6), u"E0:E1:");
        // Each byte before the last takes three units, so byte 18 starts at 18 * 3 = 54. The last
        // byte is 0xE0 + 19 = 0xF3.
        EXPECT_EQ(text.substr(54), u"F2:F3");
    }
}

TEST(InterfererTest, EqualityByInstanceIdElseTemplateAndAddress) {
    Interferer a = withAddress({1, 2, 3}, 3);
    Interferer b = withAddress({9, 9, 9}, 3);
    a.instanceId = b.instanceId = 77;
    EXPECT_TRUE(a == b);  // same instance id whatever else

    Interferer c = withAddress({1, 2, 3}, 3);
    Interferer d = withAddress({1, 2, 3}, 3);
    c.templateId = d.templateId = 5;
    // Different instance ids do not make two records unequal; the comparison goes on to the
    // template id and the address.
    c.instanceId = 0;
    d.instanceId = 8;
    EXPECT_TRUE(c == d);
    d.address[2] = 4;
    EXPECT_FALSE(c == d);
    // Each change is undone before the next, so every EXPECT_FALSE tests a single difference.
    d.address[2] = 3;
    d.templateId = 6;
    EXPECT_FALSE(c == d);
    d.templateId = 5;
    // The first two bytes still match, but a different length is enough to make the records
    // unequal.
    d.addressLength = 2;
    EXPECT_FALSE(c == d);

    // The first bytes differ but lie beyond a length of 0, so they must not count.
    Interferer e = withAddress({1}, 0);
    Interferer f = withAddress({2}, 0);
    EXPECT_TRUE(e == f);  // no address, same template
}

TEST(InterfererTest, CopiesKeepEveryMemberWithTheNetworkText) {
    Interferer a = withAddress({0xAB, 0xCD}, 2);
    // Called for its side effect: it fills networkText, which the copies are then expected to
    // hold.
    a.getNetworkStr();
    a.transmitters[7].power = -61.5f;
    a.hasWordD = 1;
    a.channelCount = 2;
    // The last slot, beyond channelCount, would be lost by a copy that stopped at the count.
    a.channelIds[63] = 165;
    Interferer copy(a);
    Interferer assigned;
    assigned = a;
    for (const Interferer* other : {&copy, &assigned}) {
        EXPECT_EQ(std::u16string(other->networkText), u"AB:CD");
        EXPECT_EQ(other->transmitters[7].power, -61.5f);
        EXPECT_EQ(other->hasWordD, 1);
        EXPECT_EQ(other->channelIds[63], 165u);
    }
}

// -93 and -1000 are the values for no interference and no margin. Reading an older recording
// leaves them in place where its layout lacks the field, so changing them changes those results
// too.
TEST(DeviceRecordsTest, NewRecordsStartAsDocumented) {
    Station station;
    EXPECT_EQ(station.active, 1);
    ChannelSummary summary(36);
    EXPECT_EQ(summary.channelNumber, 36);
    EXPECT_EQ(summary.maxInterferencePower, -93.0f);
    EXPECT_EQ(summary.signalMargin, -1000.0f);
    EXPECT_EQ(ChannelSummary().channelNumber, 0);
}

// Gives notify an empty body, so that the tests can create objects and use the members of the base
// class.
class TestCallback : public NotificationCallback {
public:
    void notify() override {}
};

TEST(NotificationCallbackTest, SetMsgKeeps1023UnitsAndEndsTheText) {
    TestCallback callback;
    const std::u16string text = units(1500, u'm');
    callback.setMsg(text.c_str());
    EXPECT_EQ(std::u16string(callback.msg), units(1023, u'm'));
    // A short text after a long one must end at its own terminator and show nothing of the old
    // text; a null pointer empties the message.
    callback.setMsg(u"short");
    EXPECT_EQ(std::u16string(callback.msg), u"short");
    callback.setMsg(nullptr);
    EXPECT_EQ(callback.msg[0], u'\0');
}

TEST(NotificationCallbackTest, CopiesCarryEveryFieldAndWideDataWords) {
    TestCallback callback;
    EXPECT_EQ(callback.word1, 0u);
    EXPECT_EQ(callback.word2, 0u);
    Bss record;
    callback.setMsg(u"data available");
    callback.type = 3;
    callback.code = 0x08010000;
    callback.word1 = reinterpret_cast<std::uintptr_t>(&record);
    // Sets the highest and the lowest bit, so a copy through a 32-bit type would be caught. word1
    // does the same job for a real pointer, which must convert back to the same address.
    callback.word2 = static_cast<std::uintptr_t>(0x8000000000000001ull);
    TestCallback copy(callback);
    TestCallback assigned;
    assigned = callback;
    for (const TestCallback* other : {&copy, &assigned}) {
        EXPECT_EQ(std::u16string(other->msg), u"data available");
        EXPECT_EQ(other->type, 3);
        EXPECT_EQ(other->code, 0x08010000u);
        EXPECT_EQ(reinterpret_cast<Bss*>(other->word1), &record);
        EXPECT_EQ(other->word2, static_cast<std::uintptr_t>(0x8000000000000001ull));
    }
}

// The constructor argument is the device id; the type comes from the class.
TEST(ParamsTest, HeatMapParamsPresetTheirType) {
    ProbabilityMapParam probability(42);
    SignalStrengthMapParam strength(43);
    EXPECT_EQ(probability.type, kestor::PROBABILITY_MAP);
    EXPECT_EQ(strength.type, kestor::SIGNAL_STRENGTH_MAP);
    // Copying into the base type drops the derived part, so the type and the device id must be
    // held in the base.
    HeatMapParam copy = strength;
    EXPECT_EQ(copy.type, kestor::SIGNAL_STRENGTH_MAP);
    EXPECT_EQ(copy.deviceId, 43u);
}

}  // namespace

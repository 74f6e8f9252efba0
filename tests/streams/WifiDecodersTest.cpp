// 802.11 events, BSS and station records, NIC status and periodic station records.

#include "streams/MessageBuilder.h"

#include "streams/decode/Decoders.h"
#include "wire/MessageTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace sarn::detail {
namespace {

using test::MessageBuilder;

// Feeds hand-built wireless messages to the decoders and checks which fields come out and which
// messages are refused. A test gets its bytes from MessageBuilder or from one of the record
// helpers, pairs them with a DecodeInput from wifiInput, and compares the decoded struct. The
// helpers write a full record and then cut it, so lengths one byte apart show exactly which byte a
// field or a refusal depends on. The later tests send the same records through findStationSighting
// and turn a sighting into a geiger event. The channel map here is shared by pointer and gives
// frequencies in kHz.
const ChannelMap WIFI_CHANNELS({{1, 2412000, 10000}, {6, 2437000, 10000}, {36, 5180000, 10000}});

// The default caps value 6 sets bits 1 and 2 and leaves bit 0 clear, so a test that depends on bit
// 0 or on station counters has to pass its own value. The input only points at WIFI_CHANNELS,
// which lives for the whole run.
DecodeInput wifiInput(std::uint8_t caps = 6) {
    DecodeInput input;
    input.channels = &WIFI_CHANNELS;
    input.wifiCaps = caps;
    return input;
}

TEST(WifiEventDecoder, MapsKindsAndFindsTheChannel) {
    struct Case {
        std::uint8_t wire;
        std::uint32_t kind;  // 0: refused
    };
    // The mapping is not wire value plus one: wire 1 becomes kind 3 and wire 2 becomes kind 2.
    // Wire 3 has no kind, so the whole event is refused.
    for (const Case& c : {Case{0, 1}, Case{2, 2}, Case{1, 3}, Case{3, 0}}) {
        // 2437999 kHz must come out as 2437 MHz, cut down rather than rounded to 2438, and must
        // still match channel 6.
        const auto message = MessageBuilder(msg::WIFI802_EVENT, 12).u32(4, 2437999).u8(8, c.wire).build();
        const auto event = decodeWifiEvent(wifiInput(), message);
        ASSERT_EQ(bool(event), c.kind != 0) << int{c.wire};
        if (!event)
            continue;
        EXPECT_EQ(event->kind, c.kind);
        EXPECT_EQ(event->channelMHz, 2437u);
        EXPECT_EQ(event->channelId, 6u);
        EXPECT_EQ(event->macValid, 0);
        EXPECT_EQ(event->infoCount, 0u);
    }
    // 2442000 kHz lies 5 MHz above channel 6 and matches no entry. The event is kept all the same,
    // with channel id 0.
    const auto unknownChannel = decodeWifiEvent(wifiInput(), MessageBuilder(msg::WIFI802_EVENT, 12).u32(4, 2442000).build());
    ASSERT_TRUE(unknownChannel);
    EXPECT_EQ(unknownChannel->channelId, 0u);
    // Twelve bytes were enough above and eleven are not, so byte 11 is the last one the fixed part
    // needs.
    EXPECT_FALSE(decodeWifiEvent(wifiInput(), MessageBuilder(msg::WIFI802_EVENT, 11).build()));
}

TEST(WifiEventDecoder, CopiesInfoOnlyWhenItFits) {
    struct Case {
        const char* name;
        std::size_t length;
        std::uint8_t offset;
        std::uint8_t count;
        std::uint32_t infoCount;
    };
    // The info bytes must start at 16 or later and end inside the message: 16 + 3 = 19 just fits,
    // 16 + 4 = 20 does not. A count of 20 in a 40-byte message fits but is cut to 16. A block that
    // does not fit leaves the event valid without info.
    for (const Case& c : {Case{"three", 19, 16, 3, 3}, Case{"capped", 40, 16, 20, 16},
                          Case{"offset in header", 40, 15, 3, 0}, Case{"past end", 19, 16, 4, 0},
                          Case{"none", 19, 16, 0, 0}}) {
        SCOPED_TRACE(c.name);
        MessageBuilder builder(msg::WIFI802_EVENT, c.length);
        builder.u8(9, c.offset).u8(10, c.count).u16(12, 0x1111).u16(14, 0x2222);
        // Each byte from 16 on holds its own offset, so the copied values reveal where they came
        // from: the last one is 18 for three bytes and 31 for the capped sixteen.
        for (std::size_t i = 16; i < c.length; ++i)
            builder.u8(i, static_cast<std::uint8_t>(i));
        const auto event = decodeWifiEvent(wifiInput(), builder.build());
        ASSERT_TRUE(event);
        EXPECT_EQ(event->infoCount, c.infoCount);
        if (c.infoCount != 0) {
            EXPECT_EQ(event->infoA, 0x1111);
            EXPECT_EQ(event->infoB, 0x2222);
            EXPECT_EQ(event->info[0], c.offset);
            EXPECT_EQ(event->info[c.infoCount - 1], c.offset + c.infoCount - 1);
        } else {
            // The message does hold 0x1111 here; the word is reported only together with info
            // bytes.
            EXPECT_EQ(event->infoA, 0);
        }
    }
}

// A full record cut to length; rates are kept only from 60 bytes on.
std::vector<std::uint8_t> bssMessage(std::size_t length, std::uint8_t flags) {
    MessageBuilder builder(msg::BSS_RECORD, 60);
    builder.u8(4, flags).u8(5, 0x21).bytes(6, {'l', 'a', 'b'}).bytes(38, {0, 0x11, 0x22, 0x33, 0x44, 0x55});
    // The signal strength travels as one signed byte: -70 is stored as 186 and must be read back
    // as negative.
    builder.u16(44, 5180).u8(46, static_cast<std::uint8_t>(-70)).u8(47, 9).u8(48, 0x5C);
    builder.u16(50, 0xBEEF).bytes(52, {2, 4, 11, 0, 22, 0, 0, 0});
    return test::truncated(builder.build(), length);
}

// Flags 0x07 set the three low bits: bit 0 makes the record kind 1, and the other two show up as
// flagA and flagB.
TEST(BssRecordDecoder, ReadsTheRecordAndItsRates) {
    const auto bss = decodeBssRecord(wifiInput(), bssMessage(60, 0x07));
    ASSERT_TRUE(bss);
    EXPECT_EQ(bss->kind, 1u);
    EXPECT_EQ(bss->flagA, 1);
    EXPECT_EQ(bss->flagB, 1);
    EXPECT_EQ(bss->byteA, 0x21u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bss->ssid)), "lab");
    EXPECT_EQ(bss->macValid, 1);
    EXPECT_EQ(bss->mac[1], 0x11);
    EXPECT_EQ(bss->mac[5], 0x55);
    EXPECT_EQ(bss->channelMHz, 5180u);
    // The record gives its frequency in MHz while the map is in kHz, so 5180 has to be matched
    // against 5180000.
    EXPECT_EQ(bss->channelId, 36u);
    EXPECT_FLOAT_EQ(bss->rssi, -70.0f);
    EXPECT_EQ(bss->flagC, 1);
    EXPECT_EQ(bss->byteB, 0x5Cu);
    EXPECT_EQ(bss->wordB, 0xBEEFu);
    EXPECT_EQ(bss->rateCount, 3u);  // leading non-zero rates only
    // The count stops at the zero in fourth place, yet the rate bytes behind it are copied too, so
    // 22 is still found at index 4.
    EXPECT_EQ(bss->rates[4], 22);
    EXPECT_EQ(bss->stationCode, -1);
}

TEST(BssRecordDecoder, DownRecordWithoutRates) {
    const auto bss = decodeBssRecord(wifiInput(), bssMessage(59, 0x00));
    ASSERT_TRUE(bss);
    EXPECT_EQ(bss->kind, 2u);
    EXPECT_EQ(bss->flagA, 0);
    EXPECT_EQ(bss->byteB, 0x5Cu);
    EXPECT_EQ(bss->rateCount, 0u);
    // Bytes 50 and 51 are inside a 59-byte message, but wordB is taken only along with the rates,
    // from 60 bytes on. byteB at offset 48 does not depend on that.
    EXPECT_EQ(bss->wordB, 0u);
}

// Length 49 ends with byte 48 and is the shortest record accepted.
TEST(BssRecordDecoder, RefusesARecordWithoutByte48) {
    EXPECT_TRUE(decodeBssRecord(wifiInput(), bssMessage(49, 0x01)));
    EXPECT_FALSE(decodeBssRecord(wifiInput(), bssMessage(48, 0x01)));
}

// The station decoder compares the addresses at 8 and 14. With sameAddresses false they differ in
// the last byte only, so a comparison that stops early would be noticed.
std::vector<std::uint8_t> staMessage(std::size_t length, bool sameAddresses = true) {
    MessageBuilder builder(msg::STA_RECORD, 44);
    const std::uint8_t lastByte = sameAddresses ? 0xE : 0xF;
    builder.bytes(8, {2, 0xA, 0xB, 0xC, 0xD, 0xE}).bytes(14, {2, 0xA, 0xB, 0xC, 0xD, lastByte});
    builder.u8(38, static_cast<std::uint8_t>(-55)).u8(43, 0x77);
    return test::truncated(builder.build(), length);
}

TEST(StaRecordDecoder, UpdatesTheStationsRssi) {
    // Length 39 ends right after the signal byte at 38, the last one the decoder must have. Byte
    // 43 is cut off, so byteB stays 0.
    const auto station = decodeStaRecord(wifiInput(6), staMessage(39));
    ASSERT_TRUE(station);
    EXPECT_EQ(station->kind, 3u);
    EXPECT_EQ(station->macValid, 1);
    EXPECT_EQ(station->mac[5], 0xE);
    EXPECT_FLOAT_EQ(station->rssi, -55.0f);
    EXPECT_EQ(station->byteB, 0u);
}

// Both conditions are broken one at a time: caps 0x06 has bit 0 clear although the byte is there,
// and length 43 drops byte 43 although the bit is set.
TEST(StaRecordDecoder, ByteBNeedsCapabilityBit0AndTheByte) {
    EXPECT_EQ(decodeStaRecord(wifiInput(0x01), staMessage(44))->byteB, 0x77u);
    EXPECT_EQ(decodeStaRecord(wifiInput(0x06), staMessage(44))->byteB, 0u);
    EXPECT_EQ(decodeStaRecord(wifiInput(0x01), staMessage(43))->byteB, 0u);
}

TEST(StaRecordDecoder, RefusesOtherStationsAndRecordsWithoutRssi) {
    // The record has its full length, so the differing address is the only reason for the refusal.
    EXPECT_FALSE(decodeStaRecord(wifiInput(), staMessage(44, false)));
    for (std::size_t length : {36, 37, 38})
        EXPECT_FALSE(decodeStaRecord(wifiInput(), staMessage(length))) << length;
}

TEST(NicStatusDecoder, IsKindZero) {
    const auto status = decodeNicStatus(wifiInput(), MessageBuilder(msg::NIC_STATUS, 8).build());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->kind, 0u);
    EXPECT_FALSE(decodeNicStatus(wifiInput(), MessageBuilder(msg::NIC_STATUS, 7).build()));
}

// Same message type as staMessage but another layout: the two addresses differ, offsets 20 to 35
// hold four 32-bit values, and the level bytes start at 36. The signed value at offset 4 is passed
// as its two's complement bits.
std::vector<std::uint8_t> periodicMessage(std::size_t length, std::int32_t value) {
    MessageBuilder builder(msg::STA_RECORD, 44);
    builder.u32(4, static_cast<std::uint32_t>(value));
    builder.bytes(8, {1, 2, 3, 4, 5, 6}).bytes(14, {7, 8, 9, 10, 11, 12});
    builder.u32(20, 10).u32(24, 20).u32(28, 1000).u32(32, 4);
    builder.bytes(36, {static_cast<std::uint8_t>(-60), static_cast<std::uint8_t>(-61), static_cast<std::uint8_t>(-62), 200});
    builder.bytes(40, {150, 1, 2, 3});
    return test::truncated(builder.build(), length);
}

TEST(StationRecordDecoder, ReadsAddressesCountersAndRate) {
    // Length 36 stops just before the level bytes, so levels[0] shows the -128 that marks a
    // missing level. With bit 2 of the capabilities clear, the counters are still read.
    const auto station = decodeStationRecord(wifiInput(0x00), periodicMessage(36, -5));
    ASSERT_TRUE(station);
    EXPECT_EQ(station->negative, 1);
    EXPECT_EQ(station->magnitude, 5u);
    // The address at offset 8 is addrB and the one at 14 is addrA, the reverse of their order in
    // the message.
    EXPECT_EQ(station->addrB[0], 1);
    EXPECT_EQ(station->addrA[5], 12);
    EXPECT_EQ(station->hasCounters, 1);
    EXPECT_EQ(station->counters[0], 10u);
    EXPECT_EQ(station->counters[2], 1000u);
    EXPECT_FLOAT_EQ(station->rate, 2000.0f);  // 1000 * 8 / 4
    EXPECT_FLOAT_EQ(station->levels[0], -128.0f);
    EXPECT_EQ(station->hasLevel5, 0);
    EXPECT_EQ(station->hasExtra, 0);
}

TEST(StationRecordDecoder, LevelsAndExtrasFollowLengthAndCapabilities) {
    const auto full = decodeStationRecord(wifiInput(0x01), periodicMessage(44, 7));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->negative, 0);
    EXPECT_EQ(full->magnitude, 7u);
    EXPECT_EQ((std::vector<float>(full->levels, full->levels + 3)), (std::vector<float>{-60.0f, -61.0f, -62.0f}));
    // The first three level bytes are signed, but this one and level5 are not: 200 must stay 200
    // and not become -56.
    EXPECT_FLOAT_EQ(full->level4, 200.0f);
    EXPECT_EQ(full->hasLevel5, 1);
    EXPECT_FLOAT_EQ(full->level5, 150.0f);
    EXPECT_EQ(full->hasExtra, 1);
    EXPECT_EQ((std::vector<std::uint32_t>(full->extra, full->extra + 3)), (std::vector<std::uint32_t>{1, 2, 3}));

    // Capability bit 2 means the sensor sends no counters.
    const auto noCounters = decodeStationRecord(wifiInput(0x04), periodicMessage(44, 7));
    ASSERT_TRUE(noCounters);
    EXPECT_EQ(noCounters->hasCounters, 0);
    EXPECT_EQ(noCounters->counters[2], 0u);
    EXPECT_FLOAT_EQ(noCounters->rate, 0.0f);
    EXPECT_FLOAT_EQ(noCounters->level4, 0.0f);
    EXPECT_EQ(noCounters->hasLevel5, 0);
    EXPECT_EQ(noCounters->hasExtra, 0);
    // The three signed levels do not depend on the capability bits and still arrive with 0x04.
    EXPECT_FLOAT_EQ(noCounters->levels[2], -62.0f);
}

TEST(StationRecordDecoder, EdgeValues) {
    // The magnitude of INT32_MIN is 2147483648, which no int32_t can hold, so the decoder has to
    // work it out as an unsigned number.
    const auto most = decodeStationRecord(wifiInput(0x00), periodicMessage(36, INT32_MIN));
    ASSERT_TRUE(most);
    EXPECT_EQ(most->magnitude, 0x80000000u);
    EXPECT_EQ(most->negative, 1);

    auto zeroDuration = periodicMessage(36, 0);
    // The duration at offset 32 is stored high byte first, so its value 4 sits in byte 35 alone.
    // Clearing that byte makes the duration 0, and the rate must then be 0 instead of a division
    // by zero.
    zeroDuration[35] = 0;
    EXPECT_FLOAT_EQ(decodeStationRecord(wifiInput(0x00), zeroDuration)->rate, 0.0f);

    // The default caps have bit 2 set, so no counters are expected, yet the record must still be
    // 36 bytes long.
    EXPECT_FALSE(decodeStationRecord(wifiInput(), periodicMessage(35, 0)));
}

TEST(StationSightings, ComeFromBssStaAndPeriodicRecords) {
    const auto up = findStationSighting(bssMessage(49, 0x01), false);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->mac, (std::array<std::uint8_t, 6>{0, 0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_FLOAT_EQ(up->rssi, -70.0f);
    EXPECT_FALSE(up->stationLeft);
    // 0x06 sets the neighbouring flags and clears bit 0, which shows that bit 0 alone tells
    // whether the station left.
    EXPECT_TRUE(findStationSighting(bssMessage(49, 0x06), false)->stationLeft);
    EXPECT_FALSE(findStationSighting(bssMessage(48, 0x01), false));

    const auto sta = findStationSighting(staMessage(39), false);
    ASSERT_TRUE(sta);
    EXPECT_EQ(sta->mac, (std::array<std::uint8_t, 6>{2, 0xA, 0xB, 0xC, 0xD, 0xE}));
    EXPECT_FLOAT_EQ(sta->rssi, -55.0f);
    EXPECT_FALSE(findStationSighting(staMessage(44, false), false));

    // The second argument selects the periodic layout. The signal then comes from byte 38, the
    // third level, and the station address from offset 8, where no second address has to match.
    // The periodic form needs 40 bytes, while the other one is content with 39.
    const auto periodic = findStationSighting(periodicMessage(40, 0), true);
    ASSERT_TRUE(periodic);
    EXPECT_EQ(periodic->mac, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(periodic->rssi, -62.0f);
    EXPECT_FALSE(findStationSighting(periodicMessage(39, 0), true));

    EXPECT_FALSE(findStationSighting(MessageBuilder(msg::WIFI802_EVENT, 60).build(), false));
    // Three bytes end before the flags at offset 4, so the record must be refused before they are
    // read.
    EXPECT_FALSE(findStationSighting(MessageBuilder(msg::BSS_RECORD, 3).build(), false));
}

TEST(WifiGeigerEvent, CarriesOneMeasurementUnlessRssiIsZero) {
    StationSighting sighting;
    sighting.mac = {1, 2, 3, 4, 5, 6};
    sighting.rssi = -48.0f;
    const auto geiger = makeWifiGeigerEvent(nullptr, sighting);
    ASSERT_TRUE(geiger);
    EXPECT_EQ(geiger->streamId, 0u);
    EXPECT_EQ(geiger->mac[5], 6);
    ASSERT_EQ(geiger->count, 1u);
    ASSERT_EQ(geiger->entries.size(), 1u);
    EXPECT_EQ(geiger->entries[0].id, 0u);
    EXPECT_FLOAT_EQ(geiger->entries[0].a, -48.0f);
    EXPECT_FLOAT_EQ(geiger->entries[0].b, 0.0f);

    // An rssi of 0 counts as no measurement, so no event is made at all, not even an empty one.
    sighting.rssi = 0.0f;
    EXPECT_FALSE(makeWifiGeigerEvent(nullptr, sighting));
}

}  // namespace
}  // namespace sarn::detail

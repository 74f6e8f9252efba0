// The records' recording format: round trips at the current version, older layouts built by
// hand, crafted counts and short files. This program links the shared libraries, so every
// call here crosses the library boundary with the transfer function the caller passed.

#include <Kestor/Kestor.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Little-endian bytes of a hand-made record.
class Bytes {
public:
    // Each builder returns the object itself, so a record can be written as one chain in file
    // order.
    Bytes& u8(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    // Shifts the low byte out first: 0xDEADBEEF becomes EF BE AD DE, whatever the byte order of
    // the host.
    Bytes& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // The cast keeps the two's complement bits, so -5 becomes FB FF FF FF.
    Bytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    // Low word first, then the high word, which keeps all eight bytes little-endian.
    Bytes& u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v));
        return u32(static_cast<std::uint32_t>(v >> 32));
    }
    // Copies the bit pattern with memcpy, since a cast would convert the value and a pointer cast
    // would break the aliasing rules.
    Bytes& f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Bytes& zeros(std::size_t n) {
        data.insert(data.end(), n, 0);
        return *this;
    }
    std::vector<std::uint8_t> data;
};

// A temporary file holding the bytes, positioned at the start.
class TempFile {
public:
    TempFile() : file(std::tmpfile()) {}
    explicit TempFile(const std::vector<std::uint8_t>& bytes) : TempFile() {
        // An empty vector may return a null data pointer, so nothing is written for it; the file
        // then stands for a record cut to zero bytes.
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Besides moving to the start, this is the positioning call that the C library requires
        // between writing and reading on one stream.
        std::rewind(file);
    }
    // The object owns the stream; closing it also removes the file that tmpfile made.
    ~TempFile() { std::fclose(file); }
    // Reads from the start to the end of the file, wherever the stream stood before, and leaves it
    // at the end.
    std::vector<std::uint8_t> contents() {
        std::rewind(file);
        std::vector<std::uint8_t> bytes;
        // c has to be an int: in a char, the byte 0xFF could not be told from EOF.
        for (int c; (c = std::fgetc(file)) != EOF;)
            bytes.push_back(static_cast<std::uint8_t>(c));
        return bytes;
    }
    std::FILE* file;
};

// Records to a fresh file and returns its bytes. The defaults are the current version, 1.18. A
// failed write is reported with EXPECT, because ASSERT cannot be used in a function that returns a
// value.
template <typename Record>
std::vector<std::uint8_t> written(Record& record, unsigned major = 1, unsigned minor = 18) {
    TempFile out;
    EXPECT_TRUE(record.diskIO(sarn::fileWrite, out.file, major, minor));
    return out.contents();
}

// Hands back the result of diskIO unchecked, so that tests can expect failure as well as success.
// The record is the caller's, which lets a test preset a field and see whether the read touches
// it.
template <typename Record>
bool readInto(Record& record, const std::vector<std::uint8_t>& bytes, unsigned major, unsigned minor) {
    TempFile in(bytes);
    return record.diskIO(sarn::fileRead, in.file, major, minor);
}

// Fills nearly every field with a value of its own, so that two fields swapped in the layout show
// up in the comparison.
Interferer sampleInterferer() {
    Interferer r;
    r.channelCount = 3;
    r.channelIds[0] = 1;
    // The last of the 64 slots, far beyond channelCount, shows that the whole array is recorded
    // and not just the counted part. Its low byte, EF, is looked for at a fixed offset later.
    r.channelIds[63] = 0xDEADBEEF;
    r.category = -5;
    r.active = 1;
    r.firstSeen = 1700000000;
    r.lastSeen = 1700000100;
    r.templateId = 12;
    r.instanceNumber = 4;
    for (int i = 0; i < Interferer::MAX_INTF_ADDR; ++i)
        r.address[i] = static_cast<std::uint8_t>(i + 1);
    r.addressLength = 6;
    r.transmitterCount = 2;
    r.transmitters[0] = {1, -45.5f, 0x1122334455667788ull, -9};
    // The last transmitter slot is filled although transmitterCount is 2, for the same reason as
    // the last channel id.
    r.transmitters[7] = {2, -80.0f, 1, -1};
    r.deviceType = 10;
    r.ratio = 0.25f;
    r.level16 = -1.5f;
    r.dbm8 = -70.0f;
    r.valueB = 2;
    r.valueA = 3;
    // Bits are set in both halves, so a value cut to 32 bits would come back as 0x42 and fail.
    r.instanceId = 0xFFFFFFFF00000042ull;
    r.count16 = 4;
    r.byteA = 5;
    r.wordA = 6;
    r.wordB = 7;
    r.byteB = 8;
    r.wordC = 9;
    r.wordD = 0x8000000000000000ull;
    r.hasValueA = 1;
    r.hasWordD = 1;
    r.hasDbm8 = 1;
    return r;
}

// Uses EXPECT throughout, so one run reports every field that differs. Arrays are compared over
// their full size, including the slots beyond their counts.
void expectSameInterferer(const Interferer& a, const Interferer& b) {
    EXPECT_EQ(a.channelCount, b.channelCount);
    EXPECT_EQ(0, std::memcmp(a.channelIds, b.channelIds, sizeof a.channelIds));
    EXPECT_EQ(a.category, b.category);
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.firstSeen, b.firstSeen);
    EXPECT_EQ(a.lastSeen, b.lastSeen);
    EXPECT_EQ(a.templateId, b.templateId);
    EXPECT_EQ(a.instanceNumber, b.instanceNumber);
    EXPECT_EQ(0, std::memcmp(a.address, b.address, sizeof a.address));
    EXPECT_EQ(a.addressLength, b.addressLength);
    EXPECT_EQ(a.transmitterCount, b.transmitterCount);
    for (int i = 0; i < Interferer::MAX_TRNSMIT_CNT; ++i) {
        EXPECT_EQ(a.transmitters[i].kind, b.transmitters[i].kind);
        EXPECT_EQ(a.transmitters[i].power, b.transmitters[i].power);
        EXPECT_EQ(a.transmitters[i].wideValue, b.transmitters[i].wideValue);
        EXPECT_EQ(a.transmitters[i].signedWideValue, b.transmitters[i].signedWideValue);
    }
    EXPECT_EQ(a.deviceType, b.deviceType);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.level16, b.level16);
    EXPECT_EQ(a.dbm8, b.dbm8);
    // The braced list deduces a single type, so these ten members must share one type; a member of
    // another type would not compile here. They are the 10 * 8 bytes in the size of the record.
    for (auto member : {&Interferer::valueB, &Interferer::valueA, &Interferer::instanceId, &Interferer::count16,
                        &Interferer::byteA, &Interferer::wordA, &Interferer::wordB, &Interferer::byteB,
                        &Interferer::wordC, &Interferer::wordD})
        EXPECT_EQ(a.*member, b.*member);
    // The twelve flags that make up the last 12 bytes of the record. A flag added to the record
    // has to be added here too, or its loss would go unnoticed.
    for (auto member : {&Interferer::hasValueA, &Interferer::hasValueB, &Interferer::hasRatio, &Interferer::hasLevel16,
                        &Interferer::hasCount16, &Interferer::hasByteA, &Interferer::hasWordA, &Interferer::hasWordB,
                        &Interferer::hasByteB, &Interferer::hasWordC, &Interferer::hasDbm8, &Interferer::hasWordD})
        EXPECT_EQ(a.*member, b.*member);
}

TEST(InterfererDiskIOTest, RoundTripsAtTheCurrentVersion) {
    Interferer original = sampleInterferer();
    const auto bytes = written(original);
    // Device part 276, then 4 + 4 + 20 + 4 + 4 + 8 * 24 + 4 * 4 + 10 * 8 + 12.
    EXPECT_EQ(bytes.size(), 276u + 336u);
    // The device part starts with the category and ends with the 64 channel ids.
    EXPECT_EQ(bytes[0], 0xFB);
    // The last channel id starts at 276 - 4 = 272, and its low byte comes first.
    EXPECT_EQ(bytes[272], 0xEF);
    Interferer read;
    ASSERT_TRUE(readInto(read, bytes, 1, 18));
    expectSameInterferer(read, original);
}

// The part after the device part and the old channel place, as every version lays it out.
Bytes& interfererTail(Bytes& b) {
    // The tail has 328 bytes; with the template id and instance number before it, that gives the
    // 336 that follow the device part.
    b.zeros(20).i32(3).i32(1);  // address, address length, transmitter count
    // One transmitter takes 4 + 4 + 8 + 8 = 24 bytes, and all eight slots are present whatever the
    // count says.
    b.i32(1).f32(-40.0f).u64(11).u64(12).zeros(7 * 24);
    b.i32(2).f32(0.5f).f32(0.0f).f32(-60.0f);
    // The instance id is the third of the ten wide values, so the tests can find it as 0x42.
    b.u64(1).u64(2).u64(0x42).zeros(7 * 8);
    return b.zeros(12);
}

TEST(InterfererDiskIOTest, ReadsTheOlderLayouts) {
    // 1.2: the device part without channels, the channels after the instance number.
    Bytes v12;
    // Category, active, first seen and last seen: 16 bytes, where later layouts have 276 because
    // the channels follow.
    v12.i32(7).i32(1).i32(1000).i32(1001);
    // Template id and instance number.
    v12.i32(21).i32(2);
    // The count, two ids and 62 empty slots: the list has its full 64 places in this layout too.
    v12.i32(2).u32(36).u32(40).zeros(62 * 4);
    interfererTail(v12);
    Interferer r12;
    ASSERT_TRUE(readInto(r12, v12.data, 1, 2));
    EXPECT_EQ(r12.category, 7);
    EXPECT_EQ(r12.lastSeen, 1001);
    EXPECT_EQ(r12.templateId, 21);
    EXPECT_EQ(r12.channelCount, 2);
    EXPECT_EQ(r12.channelIds[1], 40u);
    EXPECT_EQ(r12.instanceId, 0x42u);
    EXPECT_EQ(r12.transmitters[0].power, -40.0f);

    // 1.1: no device part at all.
    Bytes v11;
    // Starts straight with the template id. The channel count of -1 is a legal value and must come
    // through unchanged.
    v11.i32(21).i32(2).i32(-1).zeros(64 * 4);
    interfererTail(v11);
    Interferer r11;
    // Layout 1.1 holds no category, so this preset value has to survive the read.
    r11.category = 99;
    ASSERT_TRUE(readInto(r11, v11.data, 1, 1));
    EXPECT_EQ(r11.category, 99);
    EXPECT_EQ(r11.channelCount, -1);
    EXPECT_EQ(r11.addressLength, 3);

    // 1.4 puts the channels in the device part: the same record as 1.18.
    Interferer original = sampleInterferer();
    Interferer r14;
    // Writing at 1.4 and reading at 1.4 must lose nothing, so the full comparison applies.
    ASSERT_TRUE(readInto(r14, written(original, 1, 4), 1, 4));
    expectSameInterferer(r14, original);
}

// Counts beyond the arrays must not survive a round trip, since later code uses them as loop
// limits: 5000 channels become 64, 300 address bytes become 20 and -4 transmitters become 0.
TEST(InterfererDiskIOTest, ClampsCraftedCountsAndFailsOnAShortFile) {
    Interferer crafted = sampleInterferer();
    crafted.channelCount = 5000;
    crafted.addressLength = 300;
    crafted.transmitterCount = -4;
    Interferer read;
    ASSERT_TRUE(readInto(read, written(crafted), 1, 18));
    EXPECT_EQ(read.channelCount, 64);
    EXPECT_EQ(read.addressLength, 20);
    EXPECT_EQ(read.transmitterCount, 0);
    // Twenty bytes of two hex digits with 19 colons between them: 40 + 19 = 59 units.
    EXPECT_EQ(std::u16string(read.getNetworkStr()).size(), 59u);

    // A negative channel count goes to -1 and not to 0, unlike the transmitter count. The record
    // still holds 64 from the read before, so the -1 must come from this one.
    crafted.channelCount = -9;
    ASSERT_TRUE(readInto(read, written(crafted), 1, 18));
    EXPECT_EQ(read.channelCount, -1);

    Interferer original = sampleInterferer();
    auto bytes = written(original);
    // The cuts leave an empty file, a part of the first integer, exactly the device part, and all
    // but the last flag byte. Each must make the read return false.
    for (std::size_t keep : {std::size_t{0}, std::size_t{3}, std::size_t{276}, bytes.size() - 1}) {
        Interferer shortRead;
        EXPECT_FALSE(readInto(shortRead, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + keep), 1, 18))
            << keep;
    }
}

// The category -7 deliberately differs from the -2 that flagA = 1 stands for in older layouts, so
// a test can tell whether it was read or derived.
Bss sampleBss() {
    Bss b;
    b.channelCount = 2;
    b.channelIds[0] = 6;
    b.channelIds[1] = 7;
    b.category = -7;
    b.active = 1;
    b.firstSeen = 1600000000;
    b.lastSeen = 1600000005;
    b.channelId = 6;
    b.channelMHz = 2437;
    b.macValid = 1;
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(b.mac, mac, 6);
    b.flagA = 1;
    b.flagB = 2;
    b.ssidLength = 4;
    // No terminator is copied; ssidLength alone tells where the text ends.
    std::memcpy(b.ssid, "home", 4);
    b.rssi = -55.5f;
    b.flagC = 3;
    b.byteB = 4;
    b.wordB = 5;
    b.rateCount = 2;
    b.rates[0] = 0x82;
    // Lies beyond rateCount, to show that all eight rates are recorded.
    b.rates[7] = 0x6C;
    return b;
}

void expectSameBss(const Bss& a, const Bss& b) {
    EXPECT_EQ(a.channelCount, b.channelCount);
    EXPECT_EQ(0, std::memcmp(a.channelIds, b.channelIds, sizeof a.channelIds));
    EXPECT_EQ(a.category, b.category);
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.firstSeen, b.firstSeen);
    EXPECT_EQ(a.lastSeen, b.lastSeen);
    EXPECT_EQ(a.channelId, b.channelId);
    EXPECT_EQ(a.channelMHz, b.channelMHz);
    EXPECT_EQ(a.macValid, b.macValid);
    EXPECT_EQ(0, std::memcmp(a.mac, b.mac, 6));
    EXPECT_EQ(a.flagA, b.flagA);
    EXPECT_EQ(a.flagB, b.flagB);
    EXPECT_EQ(a.ssidLength, b.ssidLength);
    // Compares the whole array, not just the first ssidLength bytes.
    EXPECT_EQ(0, std::memcmp(a.ssid, b.ssid, sizeof a.ssid));
    EXPECT_EQ(a.rssi, b.rssi);
    EXPECT_EQ(a.flagC, b.flagC);
    EXPECT_EQ(a.byteB, b.byteB);
    EXPECT_EQ(a.wordB, b.wordB);
    EXPECT_EQ(a.rateCount, b.rateCount);
    EXPECT_EQ(0, std::memcmp(a.rates, b.rates, sizeof a.rates));
}

TEST(BssDiskIOTest, RoundTripsAtTheCurrentVersion) {
    Bss original = sampleBss();
    const auto bytes = written(original);
    // The 78 bytes are 17 up to the second flag, 36 for the SSID with its length, 4 for the power,
    // 9 for the next three fields and 12 for the rates with their count.
    EXPECT_EQ(bytes.size(), 276u + 78u);
    Bss read;
    ASSERT_TRUE(readInto(read, bytes, 1, 18));
    expectSameBss(read, original);  // the category is kept as recorded from 1.18 on
}

// flagA is a parameter because layouts before 1.18 derive the category from it: 1 gives -2 and 0
// gives -6.
Bytes& bssTail(Bytes& b, std::uint8_t flagA) {
    // Channel id, frequency, the valid mark, six address bytes and the two flags.
    b.u32(11).u32(2462).u8(1).u8(0xA0).u8(1).u8(2).u8(3).u8(4).u8(5).u8(flagA).u8(0);
    // Three letters and 29 zeros fill the 32 bytes of the SSID.
    b.u32(3).u8('n').u8('e').u8('t').zeros(29).f32(-61.0f).u8(0).u32(0).u32(0).u32(1).zeros(8);
    return b;
}

TEST(BssDiskIOTest, ReadsTheOlderLayouts) {
    // 1.3: the device part without channels; one channel taken from the channel id.
    Bytes v13;
    // The recorded category is 0, yet the test expects -2: in this layout the flag overrides it.
    v13.i32(0).i32(1).i32(500).i32(501);
    bssTail(v13, 1);
    Bss r13;
    ASSERT_TRUE(readInto(r13, v13.data, 1, 3));
    EXPECT_EQ(r13.channelCount, 1);
    EXPECT_EQ(r13.channelIds[0], 11u);
    EXPECT_EQ(r13.category, -2);  // ad hoc, from the flag
    EXPECT_EQ(r13.mac[5], 5);
    EXPECT_EQ(r13.rssi, -61.0f);

    // 1.2: no device part.
    Bytes v12;
    bssTail(v12, 0);
    Bss r12;
    ASSERT_TRUE(readInto(r12, v12.data, 1, 2));
    EXPECT_EQ(r12.category, -6);  // in-network
    EXPECT_EQ(r12.channelMHz, 2462u);

    // 1.17: the category follows the flag; 1.18 keeps the recorded one.
    Bss original = sampleBss();
    Bss r17;
    // The sample is recorded with -7 and must come back as -2. Its two channels are kept, because
    // 1.17 has them in the device part.
    ASSERT_TRUE(readInto(r17, written(original, 1, 17), 1, 17));
    EXPECT_EQ(r17.category, -2);
    EXPECT_EQ(r17.channelCount, 2);
}

TEST(BssDiskIOTest, ClampsTheSsidLengthAndRateCountAndFailsOnAShortFile) {
    Bss crafted = sampleBss();
    // As a signed number this is -16, which a signed comparison with 32 would let through; the
    // limit has to be applied unsigned.
    crafted.ssidLength = 0xFFFFFFF0;
    crafted.rateCount = 12;
    Bss read;
    ASSERT_TRUE(readInto(read, written(crafted), 1, 18));
    EXPECT_EQ(read.ssidLength, 32u);
    EXPECT_EQ(read.rateCount, 8u);  // the rates array holds eight
    auto bytes = written(crafted);
    // Leaves 353 of 354 bytes, so the loss falls in the last field, the rates.
    bytes.pop_back();
    EXPECT_FALSE(readInto(read, bytes, 1, 18));
}

ChannelSummary sampleSummary() {
    ChannelSummary s(149);
    // Needs more than 32 bits, so a narrowed frequency would be caught.
    s.centerFrequencyHz = 5745000000;
    s.wifiPresent = 1;
    s.bssPrimary = 1;
    s.wifiEvent = 0;
    s.dutyCycleTime = 1700000000;
    s.interfererCount = 2;
    s.inNetworkApCount = 3;
    s.knownApCount = 4;
    s.otherApCount = 5;
    s.adHocBssCount = 6;
    s.overlappingBssCount = 7;
    s.maxInterferencePower = -71.5f;
    s.inNetworkApPower = -48.25f;
    // Equals -48.25 - (-71.5), the margin that older layouts compute from the two powers.
    s.signalMargin = 23.25f;
    s.interfererDutyCycle = 12;
    s.measuredDutyCycle = 34;
    return s;
}

TEST(ChannelSummaryDiskIOTest, RoundTripsEveryFieldAtTheCurrentVersion) {
    ChannelSummary original = sampleSummary();
    const auto bytes = written(original);
    // Items 1 to 9 take 4 + 8 + 3 + 4 * 4 = 31 bytes; eight more four-byte items make 63.
    EXPECT_EQ(bytes.size(), 63u);
    ChannelSummary read;
    ASSERT_TRUE(readInto(read, bytes, 1, 18));
    EXPECT_EQ(read.channelNumber, 149);
    EXPECT_EQ(read.centerFrequencyHz, 5745000000);
    EXPECT_EQ(read.wifiPresent, 1);
    EXPECT_EQ(read.bssPrimary, 1);
    EXPECT_EQ(read.wifiEvent, 0);
    EXPECT_EQ(read.dutyCycleTime, 1700000000);
    EXPECT_EQ(read.interfererCount, 2);
    EXPECT_EQ(read.inNetworkApCount, 3);
    EXPECT_EQ(read.knownApCount, 4);
    EXPECT_EQ(read.otherApCount, 5);
    EXPECT_EQ(read.adHocBssCount, 6);
    EXPECT_EQ(read.overlappingBssCount, 7);
    EXPECT_EQ(read.maxInterferencePower, -71.5f);
    EXPECT_EQ(read.inNetworkApPower, -48.25f);
    EXPECT_EQ(read.signalMargin, 23.25f);
    EXPECT_EQ(read.interfererDutyCycle, 12);
    EXPECT_EQ(read.measuredDutyCycle, 34);
}

// Items 1 to 9 as every version holds them.
Bytes summaryHead() {
    Bytes b;
    // After the three flag bytes come the measured duty cycle 40, its time 900, and two counts,
    // the last being the in-network AP count 1, which allows a margin to be computed.
    b.i32(11).u64(2462000000).u8(1).u8(0).u8(1).i32(40).i32(900).i32(2).i32(1);
    return b;
}

TEST(ChannelSummaryDiskIOTest, ReadsTheOlderLayouts) {
    struct Case {
        unsigned minor;
        Bytes bytes;
        int overlapping;
        float maxPower, apPower, margin;
        int interfererDuty;
    };
    // 1.6: items 1 to 10 only; what follows stays as constructed.
    Bytes v16 = summaryHead();
    // The tenth item is read past and dropped: 77 must not turn up as the overlapping count, which
    // stays 0.
    v16.i32(77);
    // 1.7: the powers as whole dBm, the margin computed.
    Bytes v17 = summaryHead();
    v17.i32(77).i32(-80).i32(-50).i32(15);
    // 1.15: the overlapping count and a second ignored word; a maximum of 0 means none.
    Bytes v115 = summaryHead();
    // 99 stands between the AP power and the duty cycle; reading 15 as the duty cycle shows that
    // it was skipped.
    v115.i32(3).i32(0).i32(-50).i32(99).i32(15);
    // The computed margin is AP power minus maximum interference. For 1.7 it is -50 - (-80) = 30.
    // For 1.15 the maximum of 0 is first replaced by -93, giving -50 + 93 = 43.
    const Case cases[] = {
        {6, v16, 0, -93.0f, 0.0f, -1000.0f, 0},
        {7, v17, 0, -80.0f, -50.0f, 30.0f, 15},
        {15, v115, 3, -93.0f, -50.0f, 43.0f, 15},
    };
    for (const Case& c : cases) {
        ChannelSummary read;
        ASSERT_TRUE(readInto(read, c.bytes.data, 1, c.minor)) << c.minor;
        EXPECT_EQ(read.channelNumber, 11);
        EXPECT_EQ(read.centerFrequencyHz, 2462000000);
        EXPECT_EQ(read.measuredDutyCycle, 40);
        EXPECT_EQ(read.dutyCycleTime, 900);
        EXPECT_EQ(read.inNetworkApCount, 1);
        EXPECT_EQ(read.overlappingBssCount, c.overlapping) << c.minor;
        EXPECT_EQ(read.maxInterferencePower, c.maxPower) << c.minor;
        EXPECT_EQ(read.inNetworkApPower, c.apPower) << c.minor;
        EXPECT_EQ(read.signalMargin, c.margin) << c.minor;
        EXPECT_EQ(read.interfererDutyCycle, c.interfererDuty) << c.minor;
    }

    // Without an in-network AP the computed margin is "none".
    Bytes noAp;
    // The powers -70 and -40 would give a margin of 30, but the in-network AP count is 0. Version
    // 1.8 is read with the same layout as 1.7.
    noAp.i32(11).u64(0).u8(0).u8(0).u8(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(-70).i32(-40).i32(0);
    ChannelSummary read;
    ASSERT_TRUE(readInto(read, noAp.data, 1, 8));
    EXPECT_EQ(read.signalMargin, -1000.0f);

    // 1.17: the current layout.
    ChannelSummary original = sampleSummary();
    ChannelSummary r117;
    // The fractions show that 1.17 stores the powers and the margin as floats and no longer as
    // whole dBm.
    ASSERT_TRUE(readInto(r117, written(original, 1, 17), 1, 17));
    EXPECT_EQ(r117.signalMargin, 23.25f);
    EXPECT_EQ(r117.adHocBssCount, 6);

    auto bytes = written(original);
    // Cuts inside an item: 31 bytes of items 1 to 9, two whole items, and one byte of the next.
    bytes.resize(40);
    EXPECT_FALSE(readInto(r117, bytes, 1, 18));
}

TEST(StatisticsDiskIOTest, DeviceStatsAndSmcAqStatsKeepTheirFileForm) {
    DeviceStats stats;
    stats.value = -3;
    stats.time = 1700000001;
    // Compares the exact bytes, value first and then time, which a round trip alone would not pin
    // down.
    EXPECT_EQ(written(stats), (Bytes().i32(-3).i32(1700000001).data));
    DeviceStats readStats;
    ASSERT_TRUE(readInto(readStats, written(stats), 1, 18));
    EXPECT_EQ(readStats.value, -3);
    EXPECT_EQ(readStats.time, 1700000001);

    // The two values are stored in one byte each, by different rules: the integer wraps, so 200
    // returns as 200 - 256 = -56, while the float drops its fraction and is held within 0 to 255.
    const struct {
        int intValue;
        float floatValue;
        int readInt;
        float readFloat;
    } cases[] = {
        {-70, 37.9f, -70, 37.0f},
        {127, 255.0f, 127, 255.0f},
        {200, 0.4f, -56, 0.0f},       // the integer keeps its low 8 bits
        {0, 300.0f, 0, 255.0f},       // saturated, not 44
        {0, -12.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SmcAqStats point;
        point.intValue = c.intValue;
        point.floatValue = c.floatValue;
        point.time = 1234;
        const auto bytes = written(point);
        // One byte for each value and four for the time.
        ASSERT_EQ(bytes.size(), 6u);
        SmcAqStats read;
        ASSERT_TRUE(readInto(read, bytes, 1, 18));
        EXPECT_EQ(read.intValue, c.readInt) << c.intValue;
        EXPECT_EQ(read.floatValue, c.readFloat) << c.floatValue;
        EXPECT_EQ(read.time, 1234);
    }
    SmcAqStats truncated;
    // Both values are there (0xBA is -70), but just one of the four time bytes.
    EXPECT_FALSE(readInto(truncated, {0xBA, 37, 1}, 1, 18));
}

TEST(DiskIOBoundaryTest, TheCallersTransferFunctionChoosesTheDirection) {
    // Called through the shared libraries: reading must not write and writing must not read.
    Bss original = sampleBss();
    TempFile file;
    ASSERT_TRUE(original.diskIO(sarn::fileWrite, file.file, 1, 18));
    // 276 bytes of device part and 78 of its own. The same position after the read shows that
    // reading consumes exactly what writing produced.
    EXPECT_EQ(std::ftell(file.file), 354);
    std::rewind(file.file);
    Bss read;
    ASSERT_TRUE(read.diskIO(sarn::fileRead, file.file, 1, 18));
    expectSameBss(read, original);
    EXPECT_EQ(std::ftell(file.file), 354);
    // std::fread itself also reads.
    std::rewind(file.file);
    Bss viaFread;
    // Reading must not depend on the pointer being sarn::fileRead: any function that fills the
    // buffer as fread does has to work.
    ASSERT_TRUE(viaFread.diskIO(&std::fread, file.file, 1, 18));
    expectSameBss(viaFread, original);
}

}  // namespace

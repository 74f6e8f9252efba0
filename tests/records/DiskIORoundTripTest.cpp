/*
 * Checks that records survive diskIO in both directions, under the file versions whose layouts
 * differ. The round-trip tests fill a record, pass it through roundTrip, and hold the byte count
 * to a hand-made sum and selected fields to the values expected for that version. The read tests
 * build older layouts byte by byte with ByteWriter, so they don't depend on what the write side
 * produces. The last tests call the text and block transfer functions directly. Each test makes
 * its own records and streams, so the tests can run in any order.
 */
#include "records/RecordFiles.h"

#include "wire/ByteOrder.h"

#include <Sarn/Sarn.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using sarn::test::Bytes;
using sarn::test::ByteWriter;
using sarn::test::readFrom;
using sarn::test::TestClassifier;
using sarn::test::TestRadioBand;
using sarn::test::written;

// Writes the record, reads it into a fresh one, writes that again: both writes must agree.
template <typename Record>
Bytes roundTrip(Record& original, Record& copy, unsigned major, unsigned minor) {
    // Both directions use the same version, since the version picks the layout. Comparing bytes
    // can't reveal a field that is skipped on writing as well as on reading, which is why the
    // callers also check the size and single fields of the copy.
    const Bytes first =
        written([&](sarn::IoFunc io, std::FILE* file) { return original.diskIO(io, file, major, minor); });
    EXPECT_TRUE(readFrom(first, [&](sarn::IoFunc io, std::FILE* file) { return copy.diskIO(io, file, major, minor); }));
    const Bytes second = written([&](sarn::IoFunc io, std::FILE* file) { return copy.diskIO(io, file, major, minor); });
    EXPECT_EQ(first, second);
    return first;
}

// Too few bytes give 0xFFFFFFFF instead of a read past the end, so a short record shows up as a
// failed comparison in the caller.
std::uint32_t le32At(const Bytes& bytes, std::size_t offset) {
    return bytes.size() >= offset + 4 ? sarn::wire::le32(bytes.data() + offset) : 0xFFFFFFFF;
}

// Pins three offsets: the low byte of debugMode at 0, the low byte of aqLevel5 at 46 and monByteC
// at 66, the last byte stored. A field inserted or resized before one of them moves it and fails
// the test.
TEST(DiskIORoundTrip, ConfigurationKeepsItsFirst67Bytes) {
    SarnVSPConfigParams original;
    original.debugMode = 0x01020304;
    original.aqLevel5 = 0xBEEF;
    original.monByteC = 0x77;
    original.monByteD = 9;  // beyond the stored bytes
    SarnVSPConfigParams copy;
    const Bytes bytes = roundTrip(original, copy, 1, 18);
    ASSERT_EQ(bytes.size(), 67u);
    EXPECT_EQ(bytes[0], 0x04);  // little-endian
    EXPECT_EQ(bytes[46], 0xEF);
    EXPECT_EQ(bytes[66], 0x77);
    EXPECT_EQ(copy.debugMode, 0x01020304u);
    // The original holds 9, but the byte lies outside the 67 stored ones, so the copy keeps the 0
    // it was created with.
    EXPECT_EQ(copy.monByteD, 0);
}

TEST(DiskIORoundTrip, SensorStatus) {
    SensorStatus original;
    original.vspVersion = 0x01010000;
    original.platformWord = 17;
    original.platformText = u"Linux";
    // Nine units are the eight characters of the address and its terminator; the check below
    // builds a string up to that terminator.
    std::copy_n(u"10.0.0.5", 9, original.address);
    original.port = 4000;
    original.mac[5] = 0xAB;
    SensorStatus copy;
    const Bytes bytes = roundTrip(original, copy, 1, 18);
    // The last two terms are platformText: a four-byte count, then five units of two bytes for
    // "Linux". The others don't depend on the text, so the total is 118.
    EXPECT_EQ(bytes.size(), 64u + 32 + 2 + 6 + 4 + 10);
    EXPECT_EQ(copy.platformText, u"Linux");
    EXPECT_EQ(std::u16string(copy.address), u"10.0.0.5");
    EXPECT_EQ(copy.platformWord, 17u);
    EXPECT_EQ(copy.mac[5], 0xAB);
}

// One file version and the count word expected at the start of the record for the same three
// channels.
struct WifiNICsCase {
    unsigned minor;
    std::uint32_t storedChannelCount;
};

class WifiNICsRoundTrip : public ::testing::TestWithParam<WifiNICsCase> {};

TEST_P(WifiNICsRoundTrip, ChannelsAndNics) {
    WifiNICs original;
    // 0x0102 needs both of its bytes, so a layout that kept one byte per channel would lose it and
    // fail the comparison of the channels.
    original.channels = {1, 6, 0x0102};
    original.nicCount = 1;
    original.nics[0].vendor = u"V";
    original.nics[0].version = u"1.0";
    original.nics[0].nicKind = 2;
    std::copy_n(u"00:11:22:33:44:55", 18, original.nics[0].macText);
    WifiNICs copy;
    const Bytes bytes = roundTrip(original, copy, 1, GetParam().minor);
    // The size is the same for each version: three channels take six bytes whether the count in
    // front of them says 6 (bytes) or 3 (channels). Only that count word tells the layouts apart,
    // hence the check at offset 0.
    EXPECT_EQ(bytes.size(), 74u);
    EXPECT_EQ(le32At(bytes, 0), GetParam().storedChannelCount);
    EXPECT_EQ(copy.channels, original.channels);
    EXPECT_EQ(copy.nicCount, 1u);
    EXPECT_EQ(copy.nics[0].version, u"1.0");
    EXPECT_EQ(std::u16string(copy.nics[0].macText), u"00:11:22:33:44:55");
}

// Up to 1.14 the channels were a block of bytes.
INSTANTIATE_TEST_SUITE_P(Versions, WifiNICsRoundTrip,
                         ::testing::Values(WifiNICsCase{14, 6}, WifiNICsCase{15, 3}, WifiNICsCase{18, 3}));

// Reads a hand-made 1.14 record: the count word 20 means bytes, so 20 / 2 = 10 channels follow.
// Taking it as a channel count would run past the ten that are there.
TEST(DiskIORead, WifiNICsOfVersion114HalveTheByteCount) {
    ByteWriter file;
    file.u32(20);
    for (std::uint16_t channel = 1; channel <= 10; ++channel)
        file.u16(channel);
    // The NIC count comes straight after the channels; zero ends the record here.
    file.u32(0);
    WifiNICs nics;
    ASSERT_TRUE(readFrom(file.bytes(), [&](sarn::IoFunc io, std::FILE* f) { return nics.diskIO(io, f, 1, 14); }));
    ASSERT_EQ(nics.channelCount(), 10u);
    EXPECT_EQ(nics.channels[9], 10);
}

// fixedBytes is the part of the record that doesn't depend on the length of its texts or on its
// devices. It is 29 before 1.10 and 25 from then on, the difference being one four-byte word.
struct ClassifierCase {
    unsigned minor;
    std::size_t fixedBytes;
};

class ClassifierRoundTrip : public ::testing::TestWithParam<ClassifierCase> {};

TEST_P(ClassifierRoundTrip, TextsFlagsAndDevices) {
    TestClassifier original;
    original.templateId = 0x1234;
    original.typeToShow = 3;
    original.version = 0x00020001;
    original.loaded = 1;
    original.displayAddr = 1;
    original.findable = 1;
    original.name = u"Microwave";
    original.supercategory = u"";
    original.devices = {u"oven", u"", u"x"};
    TestClassifier copy;
    // Naming the template argument binds both objects as Classifier references, so the transfer is
    // called through the base type.
    const Bytes bytes = roundTrip<Classifier>(original, copy, 1, GetParam().minor);
    // Six texts, each with a four-byte count, plus two bytes per unit: "Microwave" has 9, two
    // texts left at "unknown" have 7 each and three are empty. That gives 24 + 46 = 70 bytes.
    const std::size_t texts = 4 * 6 + 2 * (9 + 7 + 0 + 0 + 0 + 7);
    // The three devices follow the same rule: "oven" takes 4 + 8, the empty one only its count of
    // 4, and "x" 4 + 2. With minor 5 the total is 29 + 70 + 22 = 121, with minor 10 it is 117.
    EXPECT_EQ(bytes.size(), GetParam().fixedBytes + texts + (4 + 8) + 4 + (4 + 2));
    EXPECT_EQ(copy.name, u"Microwave");
    EXPECT_EQ(copy.category, u"unknown");
    EXPECT_EQ(copy.supercategory, u"");
    EXPECT_EQ(copy.devices, original.devices);
    EXPECT_EQ(copy.findable, 1);
    EXPECT_EQ(copy.displayNetwork, 0);
    EXPECT_EQ(copy.version, 0x00020001u);
}

// Before 1.10 one more word follows the type to show.
INSTANTIATE_TEST_SUITE_P(Versions, ClassifierRoundTrip,
                         ::testing::Values(ClassifierCase{5, 29}, ClassifierCase{9, 29}, ClassifierCase{10, 25}));

// In this layout texts have no count: each fills a field of fixed width, padded with zero units,
// and has to come back without the padding. "Bluetooth" occupies 64 units but is read as 9
// characters.
TEST(DiskIORead, ClassifierOfVersion14UsesFixedTexts) {
    ByteWriter file;
    // The third word is the extra one that follows the type to show before 1.10. It must be
    // consumed, or the first text would start four bytes early.
    file.u32(77).u32(2).u32(0xDEAD);
    file.units(u"Bluetooth", 64).units(u"Network", 64).units(u"Radio", 64).units(u"BSS", 64).units(u"Dev", 64);
    file.units(u"A description", 512);
    file.u32(0x00010002);
    for (std::uint8_t flag : {1, 0, 1, 0, 0, 1, 0, 1})
        file.u8(flag);
    // The device count is still a word, but each device then takes 32 units, whatever its length.
    file.u32(2).units(u"headset", 32).units(u"keyboard", 32);
    TestClassifier classifier;
    ASSERT_TRUE(
        readFrom(file.bytes(), [&](sarn::IoFunc io, std::FILE* f) { return classifier.diskIO(io, f, 1, 4); }));
    EXPECT_EQ(classifier.loaded, 1);
    EXPECT_EQ(classifier.templateId, 77u);
    EXPECT_EQ(classifier.name, u"Bluetooth");
    EXPECT_EQ(classifier.devicelabel, u"Dev");
    EXPECT_EQ(classifier.description, u"A description");
    EXPECT_EQ(classifier.version, 0x00010002u);
    EXPECT_EQ(classifier.displayNetwork, 1);
    EXPECT_EQ(classifier.findable, 1);
    EXPECT_EQ(classifier.devices, (std::vector<std::u16string>{u"headset", u"keyboard"}));

    // The oldest layout is never written.
    std::FILE* sink = std::tmpfile();
    // The helper written() expects success, so the refusal is checked on a plain stream. Minor 5
    // is the lowest version that the round trip above writes.
    EXPECT_FALSE(classifier.diskIO(sarn::fileWrite, sink, 1, 4));
    std::fclose(sink);
}

// The band is transferred as a RadioBand; the offsets below tie down where the words end and where
// the single bytes lie.
TEST(DiskIORoundTrip, RadioBand) {
    TestRadioBand original;
    original.leftKHz = 2400000;
    original.radioWord = 0xA5A5;
    original.info[1] = 40;
    original.minRefAmplitude = -100;
    original.antennaMask = 0x0F;
    original.antenna2 = true;
    original.serialNumber[0] = 0x42;
    TestRadioBand copy;
    const Bytes bytes = roundTrip<RadioBand>(original, copy, 1, 18);
    EXPECT_EQ(bytes.size(), 44u);
    EXPECT_EQ(bytes[24 + 1], 40);   // info follows the six words
    EXPECT_EQ(bytes[32], 0x9C);     // -100 as a byte
    EXPECT_EQ(bytes[36], 1);        // antenna 2 flag
    // The amplitude is stored in one byte, 256 - 100 = 0x9C, so reading has to extend the sign;
    // otherwise the copy would hold 156.
    EXPECT_EQ(copy.minRefAmplitude, -100);
    EXPECT_TRUE(copy.antenna2);
    // The mask 0x0F has the bit of antenna 1 set, yet the flag stays false: the antenna flags are
    // stored as bytes of their own and are not derived from the mask on reading.
    EXPECT_FALSE(copy.antenna1);
    EXPECT_EQ(copy.serialNumber[0], 0x42);
}

// bandByte is the value written and readBack the value expected after reading. They differ where
// the old one-byte form can't hold the value.
struct MonitoredBandCase {
    unsigned minor;
    std::uint32_t bandByte;
    std::size_t size;
    std::uint32_t readBack;
};

class MonitoredBandRoundTrip : public ::testing::TestWithParam<MonitoredBandCase> {};

TEST_P(MonitoredBandRoundTrip, BandByteByVersion) {
    const MonitoredBandCase& c = GetParam();
    // The fifth argument, zero points, lets the constructor derive the count: 83500 kHz / 156.25
    // kHz = 534.4, hence the 534 checked below.
    MonitoredBand original(2400000, 2483500, 1000, 35, 0, 2000, c.bandByte, -3, true, nullptr);
    original.radioUsage = 12;
    MonitoredBand copy;
    const Bytes bytes = roundTrip(original, copy, 1, c.minor);
    // From 1.10 the band byte takes a whole word instead of one byte, so the record grows by three
    // bytes, from 38 to 41.
    EXPECT_EQ(bytes.size(), c.size);
    // Written as 1.9, a value of 10 becomes "not 1" and returns as 20. The second write in
    // roundTrip still matches, because 20 is stored as the same flag byte.
    EXPECT_EQ(copy.bandByte, c.readBack);
    EXPECT_EQ(copy.bandParam, -3);
    EXPECT_EQ(copy.active, 1);
    EXPECT_EQ(copy.getNumPoints(), 534u);
    EXPECT_EQ(copy.getResBWHz(), 156250u);
    EXPECT_EQ(copy.getRadioUsage(), 12u);
}

// Before 1.10 the band byte was one flag byte: 1 meant 6, anything else 20.
INSTANTIATE_TEST_SUITE_P(Versions, MonitoredBandRoundTrip,
                         ::testing::Values(MonitoredBandCase{9, 6, 38, 6}, MonitoredBandCase{9, 10, 38, 20},
                                           MonitoredBandCase{10, 10, 41, 10}, MonitoredBandCase{18, 6, 41, 6}));

TEST(DiskIORead, MonitoredBandOfVersion19WithByte1HasBandByte6) {
    ByteWriter file;
    file.u32(1000).u32(2000).u32(20).u8(1).u8(1);
    // The first of these six words is the left band edge and the last the resolution bandwidth. As
    // the values run from 100 to 105, a read shifted by one word gives a neighbouring value and
    // fails.
    for (int i = 0; i < 6; ++i)
        file.u32(100 + i);
    MonitoredBand band;
    ASSERT_TRUE(readFrom(file.bytes(), [&](sarn::IoFunc io, std::FILE* f) { return band.diskIO(io, f, 1, 9); }));
    EXPECT_EQ(band.bandByte, 6u);
    EXPECT_EQ(band.getLeftBandEdgeKHz(), 100u);
    EXPECT_EQ(band.getResBWHz(), 105u);
}

TEST(DiskIORoundTrip, ChannelMapAndVspClient) {
    ChannelMap map({{1, 2412000, 11000}, {0xFFFFFFFF, 0, 1}});
    // The copy starts with more entries than the file holds, so reading must replace the old list;
    // appending or overwriting in place would leave entries over.
    ChannelMap mapCopy({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}});
    const Bytes mapBytes = roundTrip(map, mapCopy, 1, 18);
    EXPECT_EQ(mapBytes.size(), 4u + 2 * 12);
    EXPECT_EQ(mapCopy.entries, map.entries);

    VspClient client;
    client.isMaster = 1;
    std::copy_n(u"192.168.0.9", 12, client.address);
    // The port is above 32767, so it would come back negative if it passed through a signed 16-bit
    // value.
    client.port = 37540;
    client.wordB = 5;
    std::copy_n(u"console", 8, client.name);
    VspClient clientCopy;
    const Bytes clientBytes = roundTrip(client, clientCopy, 1, 18);
    EXPECT_EQ(clientBytes.size(), 111u);
    EXPECT_EQ(std::u16string(clientCopy.name), u"console");
    EXPECT_EQ(clientCopy.port, 37540);
}

// Both message kinds go through roundTrip as HwFftData, so the packed one shows that its own size
// rule still applies when it is handled by its base.
TEST(DiskIORoundTrip, FftMessagesThroughTheBase) {
    HwFftData eight(nullptr, 0, sarn::HWFFT_SUBTYPE_1);
    eight.hwParamA = 3;
    eight.data = {1, 2, 3, 0xFF};
    eight.count = 4;
    HwFftData eightCopy;
    const Bytes eightBytes = roundTrip<HwFftData>(eight, eightCopy, 1, 18);
    EXPECT_EQ(eightBytes.size(), 8u + 4 + 4);
    EXPECT_EQ(eightCopy.data, eight.data);

    HwFftHDData packed(nullptr, 0, sarn::HWFFT_HD_SUBTYPE_3);
    // Three points of 12 bits are 4.5 bytes, rounded up to 5. On reading, the count has to be
    // worked back from those 5 bytes: 5 * 2 / 3 gives 3 points.
    packed.count = 3;  // 5 bytes
    packed.data = {0x30, 0x0C, 0x00, 0x00, 0x80};
    HwFftHDData packedCopy;
    const Bytes packedBytes = roundTrip<HwFftData>(packed, packedCopy, 1, 18);
    EXPECT_EQ(packedBytes.size(), 8u + 4 + 5);
    EXPECT_EQ(le32At(packedBytes, 8), 5u);  // the block counts bytes
    EXPECT_EQ(packedCopy.count, 3u);
    // Point 1 is the low half of 0x0C followed by 0x00, so 0xC00 or -1024 as a signed 12-bit
    // value; -1024 / 16 - 48 = -112.
    EXPECT_FLOAT_EQ(packedCopy.getRTFFTData(1), -112.0f);
}

TEST(DiskIORoundTrip, InterfererEventWithAndWithoutChannels) {
    InterfererEventData original;
    original.event = InterfererEventData::EVENT_UPDATE;
    original.extraByte = -1;
    original.ratio = {1, 0.25f};
    original.wordD = {1, 0xCAFEF00D};
    original.bytes = {9, 8};
    original.floats = {-1.5f};
    original.words = {1, 2, 3};
    original.ints = {-7};
    original.hasChannels = 1;
    original.channels.entries = {{6, 2437000, 11000}};
    InterfererEventData copy;
    const Bytes bytes = roundTrip(original, copy, 1, 18);
    // Each list is a four-byte count and its elements: two bytes, one float, three words, the
    // empty words2 as a bare count, and one int. Then come the hasChannels byte and the channel
    // map, which make 136 bytes in total.
    EXPECT_EQ(bytes.size(), 12u + 65 + (4 + 2) + (4 + 4) + (4 + 12) + 4 + (4 + 4) + 1 + (4 + 12));
    EXPECT_EQ(copy.extraByte, -1);
    EXPECT_EQ(copy.ratio.present, 1);
    EXPECT_FLOAT_EQ(copy.ratio.value, 0.25f);
    EXPECT_EQ(copy.wordD.value, 0xCAFEF00Du);
    EXPECT_EQ(copy.floats, original.floats);
    EXPECT_EQ(copy.words, original.words);
    EXPECT_TRUE(copy.words2.empty());
    EXPECT_EQ(copy.ints, original.ints);
    EXPECT_EQ(copy.channels.entries, original.channels.entries);

    // The entries stay in the original, so only the flag can keep them out of the file. The map's
    // 4 + 12 bytes disappear, its count included.
    original.hasChannels = 0;
    const Bytes without = roundTrip(original, copy, 1, 18);
    EXPECT_EQ(without.size(), bytes.size() - 16);
    // The copy still held one channel from the first pass; reading a record without channels has
    // to empty the map instead of leaving it as it was.
    EXPECT_EQ(copy.channels.count(), 0u);
}

// stationCode is the value expected after reading: the stored 42, or the code derived from kind
// and flagA for versions that don't store it.
struct Wifi802Case {
    unsigned major;
    unsigned minor;
    std::uint32_t kind;
    std::uint8_t flagA;
    std::size_t size;
    std::int32_t stationCode;
};

class Wifi802RoundTrip : public ::testing::TestWithParam<Wifi802Case> {};

// With 1.17 the written 42 is lost: kind 1 gives -6 without flag A and -2 with it, and kind 2
// gives -1. Storing the code adds four bytes, 106 to 110. The 2.0 case guards the version test:
// its minor 0 is below 18, so comparing minors alone would pick the old layout.
TEST_P(Wifi802RoundTrip, StationCodeByVersion) {
    const Wifi802Case& c = GetParam();
    Wifi802EventData original;
    original.kind = c.kind;
    original.flagA = c.flagA;
    original.stationCode = 42;
    original.rssi = -61.5f;
    original.ssid[0] = 'n';
    original.rates[7] = 54;
    Wifi802EventData copy;
    const Bytes bytes = roundTrip(original, copy, c.major, c.minor);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(copy.stationCode, c.stationCode);
    EXPECT_FLOAT_EQ(copy.rssi, -61.5f);
    EXPECT_EQ(copy.ssid[0], 'n');
    EXPECT_EQ(copy.rates[7], 54);
}

// Before 1.18 the station code was not stored: it follows from the kind and flag A.
INSTANTIATE_TEST_SUITE_P(Versions, Wifi802RoundTrip,
                         ::testing::Values(Wifi802Case{1, 17, 1, 0, 106, -6}, Wifi802Case{1, 17, 1, 1, 106, -2},
                                           Wifi802Case{1, 17, 2, 1, 106, -1}, Wifi802Case{1, 18, 1, 0, 110, 42},
                                           Wifi802Case{2, 0, 1, 0, 110, 42}));

// Each channel takes 14 bytes, in which values[0] is kept as a signed byte and values[2] as an
// unsigned one, while values[1] isn't stored and reads as 0. Fractions are cut off towards zero:
// -37.9 becomes -37 and 42.9 becomes 42. Values out of range stop at the limit, -500 at -128 and
// 1000 at 255, instead of wrapping round.
TEST(DiskIORoundTrip, SmcAqDataKeepsTwoBytesPerChannel) {
    SmcAqData original;
    original.measured[3] = 1;
    original.leftKHz = 2400000;
    original.bandValue[0].asFloat = -80.5f;
    // Entries of bandValue can hold a float or a count; this one checks that a count comes back
    // with its exact bits.
    original.bandValue[3].asCount = 123456;
    original.channels.resize(2);
    original.channels[0].values[0].asFloat = -37.9f;
    original.channels[0].values[1].asFloat = 5.0f;
    original.channels[0].values[2].asFloat = 42.9f;
    original.channels[0].id = 1;
    original.channels[1].values[0].asFloat = -500.0f;  // beyond a signed byte
    original.channels[1].values[2].asFloat = 1000.0f;  // beyond an unsigned byte
    original.count = 2;
    SmcAqData copy;
    const Bytes bytes = roundTrip(original, copy, 1, 18);
    EXPECT_EQ(bytes.size(), 47u + 2 * 14);
    ASSERT_EQ(copy.count, 2u);
    EXPECT_FLOAT_EQ(copy.bandValue[0].asFloat, -80.5f);
    EXPECT_EQ(copy.bandValue[3].asCount, 123456u);
    EXPECT_FLOAT_EQ(copy.channels[0].values[0].asFloat, -37.0f);
    EXPECT_FLOAT_EQ(copy.channels[0].values[1].asFloat, 0.0f);
    EXPECT_FLOAT_EQ(copy.channels[0].values[2].asFloat, 42.0f);
    EXPECT_FLOAT_EQ(copy.channels[1].values[0].asFloat, -128.0f);
    EXPECT_FLOAT_EQ(copy.channels[1].values[2].asFloat, 255.0f);
    EXPECT_EQ(copy.channels[0].id, 1u);
}

TEST(DiskIOTransferFunctions, EmptyTextAndBlockAreJustACount) {
    std::u16string empty;
    const Bytes text = written([&](sarn::IoFunc io, std::FILE* f) { return stringIOFunc(io, f, empty); });
    EXPECT_EQ(text, Bytes(4, 0));
    // Old content shows that a zero count clears the target; a reader that simply returned on zero
    // would leave "old" in place.
    std::u16string read = u"old";
    EXPECT_TRUE(readFrom(text, [&](sarn::IoFunc io, std::FILE* f) { return stringIOFunc(io, f, read); }));
    EXPECT_TRUE(read.empty());

    std::vector<std::uint8_t> block{1, 2};
    // The stale count of 7 and the two old bytes must both go, so that the count and the block
    // still agree after an empty read.
    std::uint32_t count = 7;
    EXPECT_TRUE(readFrom(Bytes(4, 0), [&](sarn::IoFunc io, std::FILE* f) { return dataIOFunc(io, f, block, count, 2); }));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(block.empty());
}

// The transfer functions are given only a function pointer and have to tell the direction from it.
// The lambda ignores the reader it is handed and passes std::fread itself, which must fill the
// text just as sarn::fileRead does.
TEST(DiskIOTransferFunctions, StandardFreadCountsAsReading) {
    const Bytes bytes = ByteWriter().u32(2).u16(u'h').u16(u'i').bytes();
    std::u16string text;
    EXPECT_TRUE(readFrom(bytes, [&](sarn::IoFunc, std::FILE* f) { return stringIOFunc(&std::fread, f, text); }));
    EXPECT_EQ(text, u"hi");
}

}  // namespace

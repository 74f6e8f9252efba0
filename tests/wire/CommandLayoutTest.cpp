// Every command's message, byte for byte, against the sensor's command layouts.

#include "commands/Commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sarn::detail;
using Bytes = std::vector<std::uint8_t>;

// One row of the layout table. The command is built by a function, so nothing is constructed until
// the row is checked, and expected holds the whole message including the length and type at its
// start.
struct LayoutCase {
    std::string name;
    std::function<std::unique_ptr<SensorCommand>()> make;
    Bytes expected;
};

// The edges become a centre and a span: 2483501 - 2400000 = 83501, sent as 83500, and half of the
// sum is 2441750.5, sent as 2441750.
MonBandParams monitorBand(std::uint32_t radioKind, bool active) {
    MonBandParams p;
    p.bandId = 7;
    p.leftKHz = 2400000;
    p.rightKHz = 2483501;  // odd span: bit 0 is cleared, the centre rounds down
    p.resolutionLimit = 312;
    p.bandWord = 2000;
    p.updateMs = 1000;
    p.dwellMs = 35;
    p.bandParam = 20;
    p.active = active;
    p.radioKind = radioKind;
    p.antenna = 1;
    return p;
}

// Just the flags byte differs between the four cases: 0x80 stands for active and 0x40 for radio
// kind 2, so both together give 0xC0.
Bytes monitorBandBytes(std::uint8_t flags) {
    // Times go out in microseconds: the update time of 1000 ms is 0x000F4240 and the dwell of 35
    // ms is 0x000088B8. The centre is 0x00254216 and the span 0x0001462C.
    return {0x00, 0x24, 0x20, 0x11, 0x00, 0x00, 0x00, 0x07, 0x00, 0x25, 0x42, 0x16, 0x00, 0x01, 0x46, 0x2C,
            0x00, 0x00, 0x01, 0x38, 0x00, 0x00, 0x07, 0xD0, 0x00, 0x0F, 0x42, 0x40, 0x00, 0x00, 0x88, 0xB8,
            20,   flags, 1,    0x00};
}

// Flag A is set in both variants, so the one with flag B shows which of them wins when both are
// requested.
PvfOpenParams pvf(bool flagB) {
    PvfOpenParams p;
    p.streamId = 5;
    p.centerKHz = 2441750;
    p.spanKHz = 20000;
    p.bandUpdateMs = 1000;
    p.nPoints = 256;
    p.pvfByte = 1;
    p.referenceAmplitude = -20;
    p.level = 7248;
    p.pvfFlagA = true;
    p.pvfFlagB = flagB;
    p.sweepMode = true;
    p.pvfValue = -3.0f;
    p.antenna = 2;
    return p;
}

// The trigger value -3.0 is scaled to -384 and sent as 0xFE80 with two zero bytes in front, so the
// sign is not extended to 32 bits here. SnapshotBuffer and PVT do extend it. The reference
// amplitude of -20 is the single byte 0xEC.
Bytes pvfBytes(std::uint8_t flags) {
    return {0x00, 0x28, 0x20, 0x20, 0x00, 0x00, 0x00, 0x05, 0x00, 0x25, 0x42, 0x16, 0x00, 0x00, 0x4E, 0x20,
            0x00, 0x0F, 0x42, 0x40, 0x01, 0x00, 0x01, 0xEC, 0x1C, 0x50, flags, 0x01, 0x00, 0x00, 0xFE, 0x80,
            0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

// A complete message with its own length (0x1C, 28 bytes) and type in front. It serves as both
// input and expected output, because the command must pass it on unchanged.
Bytes classifierTemplate() {
    return {0x00, 0x1C, 0x20, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x00, 0x18,
            0x01, 0x00, 0x03, 0x93, 0x87, 0x00, 0x00, 0x00, 0x07, 0xFF, 0xDE, 0xAD, 0xBE, 0xEF};
}

std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    // The arguments are taken by value and moved into the row, so the lambdas and byte lists are
    // not copied again.
    auto add = [&](std::string name, std::function<std::unique_ptr<SensorCommand>()> make, Bytes expected) {
        cases.push_back({std::move(name), std::move(make), std::move(expected)});
    };

    add("Poll", [] { return std::make_unique<SysPollCmd>(); }, {0x00, 0x04, 0x00, 0x00});
    add("Ping", [] { return std::make_unique<SysPingCmd>(); }, {0x00, 0x08, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00});
    add("ClientList", [] { return std::make_unique<GetClientsCmd>(); }, {0x00, 0x04, 0x00, 0x05});
    // The four address bytes keep their order, 37540 follows as 0x92A4, and a zero byte fills the
    // message up to 12.
    add("KickOrMaster", [] { return std::make_unique<KickCmd>(std::array<std::uint8_t, 4>{192, 168, 1, 20}, 37540, 1); },
        {0x00, 0x0C, 0x00, 0x06, 192, 168, 1, 20, 0x92, 0xA4, 0x01, 0x00});
    add("Restart", [] { return std::make_unique<PltRestartCmd>(1); }, {0x00, 0x08, 0x10, 0x10, 0x00, 0x00, 0x00, 0x01});
    add("PltfrmInfo", [] { return std::make_unique<PltInfoCmd>(); }, {0x00, 0x04, 0x10, 0x17});
    add("Debug", [] { return std::make_unique<PltDebugCmd>(0x0102); }, {0x00, 0x08, 0x10, 0x18, 0x00, 0x00, 0x01, 0x02});
    add("PutZip",
        [] {
            // A local that is gone when the lambda returns, so the command must have copied the
            // bytes. Five of them after the 4-byte header give the length 9, with no padding to a
            // multiple of four.
            const Bytes archive = {'P', 'K', 3, 4, 9};
            return std::make_unique<PutZipCmd>(archive.data(), archive.size());
        },
        {0x00, 0x09, 0x10, 0x19, 'P', 'K', 3, 4, 9});
    add("GetZip", [] { return std::make_unique<GetZipCmd>(); }, {0x00, 0x04, 0x10, 0x1A});

    add("RadioInfo", [] { return std::make_unique<RadioQueryCmd>(); }, {0x00, 0x04, 0x20, 0x10});
    add("MonitorBand active", [] { return std::make_unique<MonBandCmd>(monitorBand(0, true)); }, monitorBandBytes(0x80));
    add("MonitorBand inactive", [] { return std::make_unique<MonBandCmd>(monitorBand(0, false)); },
        monitorBandBytes(0x00));
    add("MonitorBand kind 2 active", [] { return std::make_unique<MonBandCmd>(monitorBand(2, true)); },
        monitorBandBytes(0xC0));
    add("MonitorBand kind 2 inactive", [] { return std::make_unique<MonBandCmd>(monitorBand(2, false)); },
        monitorBandBytes(0x40));
    // Four different byte values, so a swapped byte order would show.
    add("CloseStream", [] { return std::make_unique<SmcCloseCmd>(0x01020304); },
        {0x00, 0x08, 0x20, 0x12, 0x01, 0x02, 0x03, 0x04});
    add("HwFFT",
        [] {
            HwFftOpenParams p;
            p.bandId = 1;
            p.streamId = 2;
            p.centerKHz = 2441750;
            p.spanKHz = 83500;
            p.subType = 3;
            p.hwFftByte = 1;
            return std::make_unique<HwFftOpenCmd>(p);
        },
        {0x00, 0x18, 0x20, 0x13, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,
         0x00, 0x25, 0x42, 0x16, 0x00, 0x01, 0x46, 0x2C, 0x03, 0x01, 0x00, 0x00});
    // The length is 28 + 3 * 8 = 52 (0x34). Bytes 20 to 23 hold 28, the position of the first
    // range, and byte 24 holds the count of 3; each range is its two edges in four bytes each.
    add("AQ",
        [] {
            AqOpenParams p;
            p.bandId = 1;
            p.streamId = 3;
            p.measureMask = 0x7F;
            p.bandByte = 20;
            p.aqByte = 3;
            p.aqLevel = 20;
            return std::make_unique<AqOpenCmd>(
                p, std::vector<FrequencyRange>{{2400000, 2483500}, {2401000, 2423000}, {2426000, 2448000}});
        },
        {0x00, 0x34, 0x20, 0x15, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x7F, 20,   3,
         0x00, 0x14, 0x00, 0x00, 0x00, 0x1C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x24, 0x9F, 0x00, 0x00, 0x25, 0xE5, 0x2C,
         0x00, 0x24, 0xA2, 0xE8, 0x00, 0x24, 0xF8, 0xD8, 0x00, 0x25, 0x04, 0x90, 0x00, 0x25, 0x5A, 0x80});
    add("Interferer (ClassLoad)",
        [] {
            const Bytes t = classifierTemplate();
            return std::make_unique<ClassLoadCmd>(t.data(), t.size(), false);
        },
        classifierTemplate());
    add("SetAntenna", [] { return std::make_unique<SetSmcAntCmd>(5, 2); },
        {0x00, 0x0C, 0x20, 0x1A, 0x00, 0x00, 0x00, 0x05, 0x02, 0x00, 0x00, 0x00});
    // Two channels give 8 + 2 * 4 = 16 bytes, with the list's position 8 in bytes 4 and 5 and the
    // count in byte 6. The two switches set 0x80 and 0x40 in byte 7.
    add("Wifi802Detect",
        [] { return std::make_unique<Prt1OpenCmd>(std::vector<std::uint32_t>{2412000, 2437000}, true, true); },
        {0x00, 0x10, 0x20, 0x1B, 0x00, 0x08, 0x02, 0xC0, 0x00, 0x24, 0xCD, 0xE0, 0x00, 0x25, 0x2F, 0x88});
    // With no channels the position is 0 and not 8, while the flag is still sent.
    add("Wifi802Detect without channels",
        [] { return std::make_unique<Prt1OpenCmd>(std::vector<std::uint32_t>{}, true, false); },
        {0x00, 0x08, 0x20, 0x1B, 0x00, 0x00, 0x00, 0x80});
    add("GeigerCntr", [] { return std::make_unique<GeigerOpenCmd>(9, 0x12345678); },
        {0x00, 0x0C, 0x20, 0x1C, 0x00, 0x00, 0x00, 0x09, 0x12, 0x34, 0x56, 0x78});
    // The command takes no arguments, so its whole body is fixed.
    add("TestAntenna", [] { return std::make_unique<TestSmcAntCmd>(); },
        {0x00, 0x14, 0x20, 0x1D, 0x00, 0x25, 0x62, 0x50, 0x00, 0x01, 0x86, 0xA0, 0x00, 0x0F, 0x42, 0x40, 0x03, 0x00,
         0x00, 0x00});
    add("SnapshotBuffer",
        [] {
            SnapshotBufferParams p;
            p.streamId = 4;
            p.snapParam = 2437000;
            p.sweepUsecs = 1000;
            p.snapByte = 0xE2;
            p.triggerMode = sarn::RSSI;
            p.antenna = 1;
            // -10.5 * 128 = -1344, sent as the full 32-bit value 0xFFFFFAC0.
            p.triggerValue = -10.5f;
            p.snapWord = 250;
            return std::make_unique<SnapshotBufferCmd>(p);
        },
        {0x00, 0x1C, 0x20, 0x1F, 0x00, 0x00, 0x00, 0x04, 0x00, 0x25, 0x2F, 0x88, 0x00, 0x00,
         0x03, 0xE8, 0xE2, 0x02, 0x01, 0x00, 0xFF, 0xFF, 0xFA, 0xC0, 0x00, 0x00, 0x00, 0xFA});
    add("PVF", [] { return std::make_unique<PvfOpenCmd>(pvf(false)); }, pvfBytes(0x20));
    // Flag B alone gives 0x80; if the flags were combined, the byte would be 0xA0.
    add("PVF flag B replaces flag A", [] { return std::make_unique<PvfOpenCmd>(pvf(true)); }, pvfBytes(0x80));
    add("PVT",
        [] {
            PvtOpenParams p;
            p.streamId = 6;
            p.centerKHz = 2437000;
            p.sweepUsecs = 500;
            p.bandUpdateMs = 1000;
            p.resolutionHz = 156250;
            p.nPoints = 512;
            p.pvtByte = 1;
            p.referenceAmplitude = -10;
            p.pvtLevel = 0x7FFF;
            p.gated = true;
            p.triggerMode = sarn::VIDEO;
            // -80.25 * 128 = -10272, sent as 0xFFFFD7E0.
            p.triggerValue = -80.25f;
            p.pvtParam = 0xA5A5;
            return std::make_unique<PvtOpenCmd>(p);
        },
        {0x00, 0x2C, 0x20, 0x21, 0x00, 0x00, 0x00, 0x06, 0x00, 0x25, 0x2F, 0x88, 0x00, 0x00, 0x01,
         0xF4, 0x00, 0x0F, 0x42, 0x40, 0x00, 0x02, 0x62, 0x5A, 0x02, 0x00, 0x01, 0xF6, 0x7F, 0xFF,
         0x80, 0x01, 0xFF, 0xFF, 0xD7, 0xE0, 0x00, 0x00, 0xA5, 0xA5, 0x00, 0x00, 0x00, 0x00});
    add("ArmStream", [] { return std::make_unique<SmcArmCmd>(6); }, {0x00, 0x08, 0x20, 0x23, 0x00, 0x00, 0x00, 0x06});
    add("TemplateList", [] { return std::make_unique<GetChannelListCmd>(0x21); },
        {0x00, 0x08, 0x20, 0x24, 0x00, 0x00, 0x00, 0x21});

    add("ProtoInfo", [] { return std::make_unique<PrtQueryCmd>(); }, {0x00, 0x04, 0x40, 0x00});
    // Channels are given in kHz and sent as two-byte MHz values, so 2412000 becomes 0x096C. The
    // list starts at 18, which bytes 16 and 17 hold, and three channels make 18 + 3 * 2 = 24
    // bytes.
    add("ProtoMonitor",
        [] {
            PrtMntrParams p{20, 120, 1050, 120, 90, 3};
            return std::make_unique<PrtMntrCmd>(p, std::vector<std::uint32_t>{2412000, 2437000, 5180000});
        },
        {0x00, 0x18, 0x40, 0x01, 0x00, 0x14, 0xE0, 0x00, 0x00, 0x78, 0x04, 0x1A,
         0x78, 0x5A, 0x03, 0x03, 0x00, 0x12, 0x09, 0x6C, 0x09, 0x85, 0x14, 0x3C});
    // The same parameters as above, yet the body is all zeros: without channels none of them is
    // sent, and the message stays at its 18 fixed bytes.
    add("ProtoMonitor without channels",
        [] {
            PrtMntrParams p{20, 120, 1050, 120, 90, 3};
            return std::make_unique<PrtMntrCmd>(p, std::vector<std::uint32_t>{});
        },
        {0x00, 0x12, 0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    add("APList", [] { return std::make_unique<ApListCmd>(); }, {0x00, 0x04, 0x40, 0x05});
    return cases;
}

TEST(CommandLayout, EveryCommandIsByteExact) {
    for (const LayoutCase& c : layoutCases()) {
        std::unique_ptr<SensorCommand> command = c.make();
        // The length is kept apart from the buffer, so both are compared. The expected type is
        // read from bytes 2 and 3 of the row, which saves a separate column.
        EXPECT_EQ(command->length, c.expected.size()) << c.name;
        EXPECT_EQ(command->buffer, c.expected) << c.name;
        EXPECT_EQ(command->type, (c.expected[2] << 8) | c.expected[3]) << c.name;
    }
}

TEST(CommandLayout, OversizedBodiesGiveAnUnsendableCommand) {
    const Bytes archive(PutZipCmd::MAX_ARCHIVE_BYTES + 1, 0x55);
    // The length field has 16 bits, so with the 4-byte header an archive can have 65535 - 4 =
    // 65531 bytes. One more gives length 0, the mark of a command that the exchange refuses to
    // send.
    EXPECT_EQ(PutZipCmd(archive.data(), archive.size()).length, 0);
    EXPECT_EQ(PutZipCmd(archive.data(), PutZipCmd::MAX_ARCHIVE_BYTES).length, 0xFFFF);

    // A template too short to hold its own header gets the same mark.
    const Bytes shortTemplate(ClassLoadCmd::HEADER_SIZE - 1, 0);
    EXPECT_EQ(ClassLoadCmd(shortTemplate.data(), shortTemplate.size(), false).length, 0);
}

// Counts that would overflow their count byte are cut, so count and length always agree.
TEST(CommandLayout, ListsAreCutToTheirCountByte) {
    const std::vector<FrequencyRange> ranges(300, FrequencyRange{1, 2});
    AqOpenCmd aq(AqOpenParams{}, ranges);
    // A plain cast of 300 to a byte would give 44 while 300 ranges were still appended. Cutting at
    // 255 keeps the length at 28 + 8 * 255 = 2068.
    EXPECT_EQ(aq.buffer[24], 255);
    EXPECT_EQ(aq.length, 28 + 8 * 255);

    const std::vector<std::uint32_t> centres(300, 2412000);
    Prt1OpenCmd detect(centres, false, false);
    EXPECT_EQ(detect.buffer[6], 255);
    EXPECT_EQ(detect.length, 8 + 4 * 255);
    PrtMntrCmd monitor(PrtMntrParams{}, centres);
    EXPECT_EQ(monitor.buffer[15], 255);
    EXPECT_EQ(monitor.length, 18 + 2 * 255);
}

TEST(CommandLayout, TriggerValuesScaleBy128TowardZeroWithinRange) {
    EXPECT_EQ(scaledBy128(-10.5f), -1344);
    // 0.0078 * 128 is 0.9984, which becomes 0 from either side of zero; 255.99 * 128 is 32766.72
    // and becomes 32766.
    EXPECT_EQ(scaledBy128(0.0078f), 0);
    EXPECT_EQ(scaledBy128(-0.0078f), 0);
    EXPECT_EQ(scaledBy128(255.99f), 32766);
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so these inputs
    // must be caught before the conversion: NaN gives 0 and huge values stop at the nearest limit.
    EXPECT_EQ(scaledBy128(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(scaledBy128(1e20f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(scaledBy128(-1e20f), std::numeric_limits<std::int32_t>::min());
}

}  // namespace

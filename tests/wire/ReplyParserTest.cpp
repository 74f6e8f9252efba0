// Every reply parser with well-formed, short and malformed replies, through a context that
// records what the parsers do to the session.

#include "WireTestSupport.h"

#include "commands/Commands.h"
#include "support/Text.h"
#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sarn::detail;
using sarn::detail::test::FakeContext;
using sarn::detail::test::LogCapture;
using sarn::detail::test::Reply;
using sarn::detail::test::SilentCallback;
using Bytes = std::vector<std::uint8_t>;

// Parses a copy of exactly length bytes, so a read past the end is caught by the sanitizer.
void parse(SensorCommand& command, FakeContext& context, const Reply& reply, std::size_t length) {
    Bytes exact(reply.data(), reply.data() + length);
    command.parseResponse(context, exact.data(), exact.size());
}
// Uses the complete reply. Tests that need a truncated one call the other overload with a smaller
// length.
void parse(SensorCommand& command, FakeContext& context, const Reply& reply) {
    parse(command, context, reply, reply.size());
}

// A rejected reply must show in both places: the flag that tests read and the status that replaces
// the accepted one. Checking them together catches a parser that sets one and forgets the other.
void expectMalformed(const ReplyCommand& command) {
    EXPECT_TRUE(command.malformed);
    EXPECT_EQ(command.status, STATUS_MALFORMED_REPLY);
}

std::string utf8(const std::u16string& s) { return toUtf8(s); }
std::string utf8(const char16_t* s) { return toUtf8(std::u16string_view(s, u16len(s))); }

// ---- well-formed replies -------------------------------------------------------------------

Reply pollReply() {
    // The last field is the byte at 42, so 43 bytes are enough for the parser although this reply
    // has 48. The short-reply table relies on that difference.
    Reply r(msg::POLL, 48);
    r.bytes(6, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}).u32(12, 0x01020003).u32(20, 0x01000001).u32(24, 0x01010000);
    r.u32(32, 7200).u8(40, 12).u8(41, 34).u8(42, 56);
    return r;
}

// Three entries of 84 bytes from offset 8; the second is the master.
Reply clientListReply() {
    // The length is 8 header bytes plus three entries of 84, which gives 260. Byte 6 carries the
    // entry size and byte 7 the offset of the first entry, so the parser must walk by these values
    // and not by fixed ones.
    Reply r(msg::CLIENT_LIST, 260);
    r.u8(6, 84).u8(7, 8);
    const char* names[] = {"alpha", "beta", "gamma"};
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = 8 + 84 * static_cast<std::size_t>(i);
        r.bytes(at, {10, 0, 0, static_cast<std::uint8_t>(i + 1)}).u16(at + 4, static_cast<std::uint16_t>(5000 + i));
        r.u32(at + 8, 100u + static_cast<unsigned>(i)).u32(at + 12, 200u + static_cast<unsigned>(i));
        // One byte is written per two-byte unit, and the name ends where nothing was written. Both
        // the high bytes and the terminator therefore depend on untouched reply bytes being zero.
        for (std::size_t k = 0; names[i][k]; ++k)
            r.u8(at + 16 + 2 * k, static_cast<std::uint8_t>(names[i][k]));  // UTF-16, little-endian units
    }
    return r;
}

// The two flags sit at 68 and 69 and decide whether the version words at 56 and 60 are taken over.
// The word at 6 is the offset of the text, here 76.
Reply platformReply(std::uint8_t driverFlag, std::uint8_t appFlag) {
    Reply r(msg::PLATFORM_INFO, 90);
    r.u16(6, 76).u32(12, 3).u32(56, 0x02000005).u32(60, 0x03010007).u8(68, driverFlag).u8(69, appFlag);
    // The text fills 76 to 83, so the zero at 84 ends it. The letters after it would show up in
    // the parsed text if the parser ran to the end of the reply instead of stopping at the
    // terminator.
    r.u32(72, 0xCAFE).text(76, "Sensor \xE9").u8(84, 0).text(85, "junk");
    return r;
}

// The two edges of one radio band in kHz. The other fields of an entry are the same for each band
// that radioReply writes.
struct RadioEntry {
    std::uint32_t left;
    std::uint32_t right;
};

// Writes a 16-byte header and then the entries at a stride of entrySize. The fields up to offset
// 39 are written unconditionally, so entrySize must be at least 40; tests that want a smaller size
// patch byte 14 afterwards.
Reply radioReply(const std::vector<RadioEntry>& entries, std::uint8_t entrySize) {
    Reply r(msg::RADIO_INFO, 16 + entries.size() * entrySize);
    r.u32(8, 0x0A0B0C0D).u8(12, 16).u8(13, static_cast<std::uint8_t>(entries.size())).u8(14, entrySize);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = 16 + i * entrySize;
        r.u32(at, entries[i].left).u32(at + 4, entries[i].right).u32(at + 8, 20000).u32(at + 12, 312);
        r.u32(at + 16, 2).u32(at + 20, 0x77);
        r.bytes(at + 24, {1, 2, 3, 4, 5, 6}).bytes(at + 30, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5});
        // These four bytes test the conversions: 0xB0 is read as signed and gives -80, 0x0A gives
        // 10, and the antenna mask 0x06 has bit 0 clear so that the parser's forcing of it is
        // visible as 0x07.
        r.u8(at + 36, 0xB0).u8(at + 37, 0x0A).u8(at + 38, 0x06).u8(at + 39, 0x39);
        // With 40-byte entries this offset belongs to the next entry, or lies past the end of the
        // reply for the last one, so the byte is written just for larger entries.
        if (entrySize > 40)
            r.u8(at + 40, 0x40);
    }
    return r;
}

// The band is sent as centre and span: 2441750 minus and plus half of 83500 gives the edges
// 2400000 and 2483500 kHz. The 35000 at offset 20 becomes a dwell of 35 ms, so it is in
// microseconds.
Reply monitorReply(std::uint32_t bandId, std::uint16_t points) {
    Reply r(msg::MONITOR_BAND, 28);
    r.u8(6, 42).u32(8, bandId).u32(12, 2441750).u32(16, 83500).u32(20, 35000).u16(24, points);
    return r;
}

// Byte 6 is the channel count and the word at 24 the channel offset. Three two-byte channels from
// 28 end exactly at 34, the reply length, so raising the count by one already runs past the end.
Reply protoInfoKind0(std::uint16_t versionWord) {
    Reply r(msg::PROTO_INFO, 34);
    r.u8(6, 3).u8(7, 1).bytes(8, {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0xAF}).u16(14, 0);
    // The version fields are split into nibbles for the details text: 0x12 becomes 1.2, 0x34
    // becomes 3.4 and 0x9A becomes 9.10. The word 0x5678 gives its top nibble 5 and the lower
    // twelve bits 0x678, which is 1656, hence 5.1656.
    r.u8(16, 0x12).u8(17, 0x34).u16(18, 0x5678).u8(20, 0x9A).u16(22, versionWord).u16(24, 28);
    r.u16(28, 1).u16(30, 6).u16(32, 11);
    return r;
}

// Kind 1: two channels at 32, then two NICs from 36: the second with a one-byte vendor text.
Reply protoInfoKind1() {
    // The sum follows the layout: 36 bytes before the entries, a first NIC of 12 fixed bytes with
    // texts of 8 and 6, and a second of 12 with texts of 4 and 1. That makes 79, with no spare
    // byte behind the last text.
    Reply r(msg::PROTO_INFO, 36 + 12 + 8 + 6 + 12 + 4 + 1);
    // In this kind the word at 18 is the channel offset, the word at 20 the offset of the first
    // NIC entry and byte 17 the number of entries. The malformed cases each change one of them.
    r.u8(6, 2).u8(7, 2).u16(14, 1).u8(16, 2).u8(17, 2).u16(18, 32).u16(20, 36).u16(24, 32);
    r.u16(32, 36).u16(34, 149);
    std::size_t at = 36;
    // Bytes 10 and 11 of an entry hold the lengths of the two texts that follow its 12 fixed
    // bytes. The next entry starts after both texts, so a wrong length here also misplaces the
    // following NIC.
    r.u32(at, 0x0102A0B0).bytes(at + 4, {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01}).u8(at + 10, 8).u8(at + 11, 6);
    r.text(at + 12, "fw 1.2.3").text(at + 20, "Vendor");
    at += 12 + 8 + 6;
    r.u32(at, 7).bytes(at + 4, {1, 2, 3, 4, 5, 6}).u8(at + 10, 4).u8(at + 11, 1);
    // The length of 4 counts the terminator, so the parser has to stop at the zero inside the text
    // to get "abc".
    r.text(at + 12, "abc\0").text(at + 16, "V");
    return r;
}

// ---- replies cut short ----------------------------------------------------------------------

struct ShortCase {
    std::string name;
    // A factory, because a command keeps its malformed flag and status after parsing. Each length
    // needs a new one so that an earlier result can't hide a failure.
    std::function<std::unique_ptr<ReplyCommand>()> make;
    // A complete reply that the parser accepts. The test passes prefixes of it, so the header and
    // counts stay the same while the length shrinks.
    Reply reply;
    std::size_t minimum;  // every shorter reply is malformed
};

// The minimum is where parsing can first succeed, not always the length of the reply. RadioInfo
// needs 60 bytes because its header of 16 and one whole entry of 44 must be there, while
// ClientList accepts 8, since a list with no whole entry is valid.
std::vector<ShortCase> shortCases() {
    return {
        {"Poll", [] { return std::make_unique<SysPollCmd>(); }, pollReply(), 43},
        {"ClientList", [] { return std::make_unique<GetClientsCmd>(); }, clientListReply(), 8},
        {"PltfrmInfo", [] { return std::make_unique<PltInfoCmd>(); }, platformReply(1, 1), 76},
        {"RadioInfo", [] { return std::make_unique<RadioQueryCmd>(); }, radioReply({{2400000, 2483500}}, 44), 60},
        {"MonitorBand", [] { return std::make_unique<MonBandCmd>(MonBandParams{7}); }, monitorReply(7, 534), 26},
        {"HwFFT", [] { return std::make_unique<HwFftOpenCmd>(HwFftOpenParams{}); }, Reply(msg::HW_FFT, 20), 20},
        {"AQ", [] { return std::make_unique<AqOpenCmd>(AqOpenParams{}, std::vector<FrequencyRange>{{1, 2}}); },
         Reply(msg::AQ, 16), 16},
        {"PVF", [] { return std::make_unique<PvfOpenCmd>(PvfOpenParams{}); }, Reply(msg::PVF, 22), 22},
        {"PVT", [] { return std::make_unique<PvtOpenCmd>(PvtOpenParams{}); }, Reply(msg::PVT, 22), 22},
        {"TestAntenna", [] { return std::make_unique<TestSmcAntCmd>(); }, Reply(msg::TEST_ANTENNA, 8), 8},
        {"TemplateList", [] { return std::make_unique<GetChannelListCmd>(1); },
         Reply(msg::TEMPLATE_LIST, 32).u8(12, 16).u8(14, 2), 32},
        {"ProtoMonitor", [] { return std::make_unique<PrtMntrCmd>(PrtMntrParams{}, std::vector<std::uint32_t>{}); },
         Reply(msg::PROTO_MONITOR, 7), 7},
        {"APList", [] { return std::make_unique<ApListCmd>(); }, Reply(msg::AP_LIST, 9 + 48).u8(6, 9).u8(8, 48), 9},
    };
}

// Runs each parser over three ranges of lengths: below the minimum, where rejection is required,
// from the minimum to the full reply, where the outcome may vary but no read may pass the end, and
// finally the full reply, which must be accepted.
TEST(ReplyParsers, ShortRepliesAreMalformedAndNeverReadPastTheEnd) {
    LogCapture log;
    for (const ShortCase& c : shortCases()) {
        for (std::size_t length = 0; length < c.minimum; ++length) {
            FakeContext context;
            auto command = c.make();
            parse(*command, context, c.reply, length);
            EXPECT_TRUE(command->malformed) << c.name << " of " << length << " bytes";
            EXPECT_EQ(command->status, STATUS_MALFORMED_REPLY) << c.name << " of " << length << " bytes";
            // A rejected reply must leave the session alone, so neither the radio bands nor the
            // list of handed-on entries may have been touched by the time the parser gives up.
            EXPECT_EQ(context.radioBandUpdates, 0) << c.name;
            EXPECT_TRUE(context.dispatched.empty()) << c.name;
        }
        for (std::size_t length = c.minimum; length <= c.reply.size(); ++length) {
            FakeContext context;
            auto command = c.make();
            parse(*command, context, c.reply, length);  // no check but the sanitizer's
        }
        // Accepting the full reply proves that the fixture itself is valid. Without this the
        // rejections above could come from a mistake in the reply and not from its length.
        FakeContext context;
        auto command = c.make();
        parse(*command, context, c.reply);
        EXPECT_FALSE(command->malformed) << c.name;
        EXPECT_EQ(command->status, STATUS_ACCEPTED) << c.name;
    }
    // The log is read after the loops because it collects the lines of the whole table. The two
    // parsers report at different levels, PVF as a warning and RadioInfo as an error.
    EXPECT_TRUE(log.has('W', 0x180D0F07, "Malformed PVF Command response"));
    EXPECT_TRUE(log.has('E', 0xF80D0000, "Malformed RadioInfo Command response"));
}

// ---- system and platform replies -------------------------------------------------------------

TEST(ReplyParsers, SynchronousPollStoresTheSensorsIdentity) {
    FakeContext context;
    SysPollCmd poll;
    // The flag selects what the parser does with the same reply. When set, the identity and
    // versions are stored and no status line is written; the next test leaves it at its default
    // and expects the opposite.
    poll.sync = true;
    parse(poll, context, pollReply());
    const SensorStatus& s = context.status;
    EXPECT_EQ(Bytes(s.mac, s.mac + 6), (Bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(s.platformVersion, 0x01020003u);
    EXPECT_EQ(s.sensorVspMin, 0x01000001u);
    EXPECT_EQ(s.sensorVspMax, 0x01010000u);
    EXPECT_EQ(s.uptimeSecs, 7200u);
    EXPECT_EQ(s.cpuPercent, 12u);
    EXPECT_EQ(s.memPercent, 34u);
    EXPECT_EQ(s.smcPercent, 56u);
    EXPECT_EQ(context.statusLines, 0);
}

TEST(ReplyParsers, AsynchronousPollRefreshesLoadAndWritesTheStatusLine) {
    FakeContext context;
    SysPollCmd poll;
    parse(poll, context, pollReply());
    EXPECT_EQ(context.status.uptimeSecs, 7200u);
    EXPECT_EQ(context.status.smcPercent, 56u);
    // The reply does carry a platform version, so the zero shows that an asynchronous poll leaves
    // the identity fields alone and refreshes just the load values.
    EXPECT_EQ(context.status.platformVersion, 0u);
    // Byte 1 is tested because the first byte of the address in the reply is zero itself and would
    // look the same whether or not it had been stored.
    EXPECT_EQ(context.status.mac[1], 0);
    EXPECT_EQ(context.statusLines, 1);
}

TEST(ReplyParsers, ClientListOfThreeEntriesOf84Bytes) {
    FakeContext context;
    // The master isn't marked in the reply. The parser finds it by comparing each entry with the
    // address and port held by the context, so these must be set before parsing.
    context.master.address[0] = 10;
    context.master.address[3] = 2;
    context.master.port = 5001;
    GetClientsCmd command;
    parse(command, context, clientListReply());
    ASSERT_EQ(command.clients.size(), 3u);
    EXPECT_EQ(utf8(command.clients[0].address), "10.0.0.1");
    EXPECT_EQ(command.clients[0].port, 5000);
    EXPECT_EQ(command.clients[0].wordA, 100u);
    EXPECT_EQ(command.clients[0].wordB, 200u);
    EXPECT_EQ(utf8(command.clients[0].name), "alpha");
    EXPECT_EQ(utf8(command.clients[2].name), "gamma");
    EXPECT_EQ(command.clients[0].isMaster, 0);
    EXPECT_EQ(command.clients[1].isMaster, 1);
    EXPECT_EQ(command.clients[2].isMaster, 0);
}

// Separates layouts that are merely empty or end early from those that can't be walked. With 142
// bytes and an offset of 8, 134 bytes remain, which hold one entry of 84 and a part that is
// dropped without an error. An offset equal to the length means no clients, while one beyond it is
// malformed.
TEST(ReplyParsers, ClientListLayouts) {
    struct Case {
        const char* name;
        std::uint8_t entrySize;
        std::uint8_t offset;
        std::size_t length;
        bool malformed;
        std::size_t clients;
    } cases[] = {
        {"trailing part of an entry", 84, 8, 8 + 84 + 50, false, 1},
        {"offset at the end", 84, 40, 40, false, 0},
        {"entry size 0", 0, 8, 260, true, 0},
        {"entry smaller than its fields", 79, 8, 260, true, 0},
        {"offset inside the header", 84, 4, 260, true, 0},
        {"offset past the end", 84, 200, 100, true, 0},
    };
    for (const Case& c : cases) {
        FakeContext context;
        GetClientsCmd command;
        Reply r(msg::CLIENT_LIST, c.length);
        r.u8(6, c.entrySize).u8(7, c.offset);
        parse(command, context, r);
        EXPECT_EQ(command.malformed, c.malformed) << c.name;
        EXPECT_EQ(command.clients.size(), c.clients) << c.name;
    }
}

TEST(ReplyParsers, PlatformInfoTextAndFlaggedVersions) {
    FakeContext context;
    PltInfoCmd command;
    parse(command, context, platformReply(1, 1));
    // Each text byte becomes one UTF-16 unit, so 0xE9 turns into U+00E9.
    EXPECT_EQ(context.status.platformText, u"Sensor \u00E9");
    EXPECT_EQ(context.status.debugLevel, 3u);
    EXPECT_EQ(context.status.platformWord, 0xCAFEu);
    EXPECT_EQ(context.status.driverVersion, 0x02000005u);
    EXPECT_EQ(context.status.appVersion, 0x03010007u);

    FakeContext unflagged;
    PltInfoCmd second;
    // Neither 0 nor 2 counts as a set flag, so both versions keep their initial zero. The platform
    // word has no flag and is stored all the same.
    parse(second, unflagged, platformReply(0, 2));
    EXPECT_EQ(unflagged.status.driverVersion, 0u);
    EXPECT_EQ(unflagged.status.appVersion, 0u);
    EXPECT_EQ(unflagged.status.platformWord, 0xCAFEu);
}

// Offsets 0 and 7 point into the header and 91 is one past the 90-byte reply. An offset of exactly
// 90 is still valid and means an empty text, which the last part of the test pins down.
TEST(ReplyParsers, PlatformInfoTextOffsetMustLieInTheReply) {
    for (std::uint16_t offset : {std::uint16_t{0}, std::uint16_t{7}, std::uint16_t{91}, std::uint16_t{0xFFFF}}) {
        FakeContext context;
        PltInfoCmd command;
        Reply r = platformReply(1, 1);
        r.u16(6, offset);
        parse(command, context, r);
        expectMalformed(command);
        EXPECT_TRUE(context.status.platformText.empty());
    }
    FakeContext context;
    PltInfoCmd atEnd;
    parse(atEnd, context, platformReply(1, 1).u16(6, 90));
    EXPECT_FALSE(atEnd.malformed);
    EXPECT_TRUE(context.status.platformText.empty());
}

// The archive starts at byte 6 and has no length field of its own, so its size is the reply length
// minus 6. A reply that ends there gives an empty archive.
TEST(ReplyParsers, GetZipTakesEverythingAfterTheStatus) {
    FakeContext context;
    GetZipCmd command;
    parse(command, context, Reply(msg::GET_ZIP, 10).bytes(6, {'P', 'K', 3, 4}));
    EXPECT_EQ(command.archive, (Bytes{'P', 'K', 3, 4}));
    GetZipCmd empty;
    parse(empty, context, Reply(msg::GET_ZIP, 6));
    EXPECT_TRUE(empty.archive.empty());
}

// ---- radio and monitored band replies --------------------------------------------------------

TEST(ReplyParsers, RadioInfoMapsEveryEntry) {
    FakeContext context;
    RadioQueryCmd command;
    // One band for each outcome of the classification: 2.4 GHz is neither class, the second is
    // five GHz and the third is low. Three entries also prove the 44-byte stride.
    parse(command, context, radioReply({{2400000, 2483500}, {5150000, 5850000}, {902000, 928000}}, 44));
    EXPECT_EQ(context.status.hardwareVersion, 0x0A0B0C0Du);
    ASSERT_EQ(context.radioBands.size(), 3u);
    const RadioBandInfo& b = context.radioBands[0];
    EXPECT_EQ(b.leftKHz, 2400000u);
    EXPECT_EQ(b.rightKHz, 2483500u);
    EXPECT_EQ(b.bandwidth, 20000u);
    EXPECT_EQ(b.resolutionLimit, 312u);
    EXPECT_EQ(b.radioKind, 2u);
    EXPECT_EQ(b.radioWord, 0x77u);
    EXPECT_EQ(Bytes(b.infoBytes24to29, b.infoBytes24to29 + 6), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Bytes(b.serial, b.serial + 6), (Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}));
    EXPECT_EQ(b.minRefAmplitude, -80);
    EXPECT_EQ(b.maxRefAmplitude, 10);
    EXPECT_EQ(b.antennaMask, 0x07);  // bit 0 forced on
    EXPECT_EQ(b.byte39, 0x39);
    EXPECT_EQ(b.byte40, 0x40);
    EXPECT_FALSE(b.fiveGHz);
    EXPECT_FALSE(b.lowBand);
    EXPECT_TRUE(context.radioBands[1].fiveGHz);
    EXPECT_FALSE(context.radioBands[1].lowBand);
    EXPECT_TRUE(context.radioBands[2].lowBand);
    EXPECT_FALSE(context.radioBands[2].fiveGHz);
}

TEST(ReplyParsers, RadioInfoBeforeAntennaMasks) {
    FakeContext old;
    // The context's version decides which entry bytes are trusted to exist. For this one the
    // parser leaves bytes 39 and 40 at zero, although the 44-byte entry carries values for both.
    old.version = 0x01000001;
    RadioQueryCmd command;
    parse(command, old, radioReply({{2400000, 2483500}}, 44));
    ASSERT_EQ(old.radioBands.size(), 1u);
    EXPECT_EQ(old.radioBands[0].antennaMask, 7);
    EXPECT_EQ(old.radioBands[0].byte39, 0);
    EXPECT_EQ(old.radioBands[0].byte40, 0);

    // Here the entry size is the limit and not the version. Forty bytes is the smallest accepted
    // entry, and its last byte is offset 39.
    FakeContext current;
    RadioQueryCmd shortEntries;
    parse(shortEntries, current, radioReply({{2400000, 2483500}}, 40));
    ASSERT_EQ(current.radioBands.size(), 1u);
    EXPECT_EQ(current.radioBands[0].byte39, 0x39);
    EXPECT_EQ(current.radioBands[0].byte40, 0);  // the entry has no byte 40
}

// The expectations follow the midpoint of the band, rounded down. For 4999999 and 5000000 it is
// 4999999, just under the five GHz class; for 5900000 and 5900001 it is 5900000, the last value
// inside it. The low class likewise ends at a midpoint of 2000000.
TEST(ReplyParsers, RadioBandClassMarksAtTheirEdges) {
    struct Case {
        std::uint32_t left;
        std::uint32_t right;
        bool fiveGHz;
        bool lowBand;
    } cases[] = {
        {4999999, 5000000, false, false}, {5000000, 5000000, true, false},   {5900000, 5900001, true, false},
        {5900001, 5900001, false, false}, {2000000, 2000001, false, true}, {2000001, 2000001, false, false},
        {0xFFFFFFFF, 0xFFFFFFFF, false, false},
    };
    for (const Case& c : cases) {
        FakeContext context;
        RadioQueryCmd command;
        parse(command, context, radioReply({{c.left, c.right}}, 44));
        ASSERT_EQ(context.radioBands.size(), 1u);
        EXPECT_EQ(context.radioBands[0].fiveGHz, c.fiveGHz) << c.left << "+" << c.right;
        EXPECT_EQ(context.radioBands[0].lowBand, c.lowBand) << c.left << "+" << c.right;
    }
}

TEST(ReplyParsers, MalformedRadioInfoKeepsTheBands) {
    LogCapture log;
    // Each case overwrites the byte at one offset and may also drop bytes from the end. The
    // unchanged reply has 104 bytes: a count of 3 would need 148, and the last case keeps the true
    // count of 2 but cuts the reply to 103.
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        std::size_t cut;
    } cases[] = {
        {"no entry", 13, 0, 0},       {"entry below 40 bytes", 14, 39, 0}, {"entry size 0", 14, 0, 0},
        {"offset in the header", 12, 8, 0}, {"entries past the end", 13, 3, 0}, {"last entry cut", 13, 2, 1},
    };
    for (const Case& c : cases) {
        FakeContext context;
        RadioQueryCmd command;
        Reply r = radioReply({{2400000, 2483500}, {5150000, 5850000}}, 44);
        r.u8(c.at, c.value);
        parse(command, context, r, r.size() - c.cut);
        expectMalformed(command);
        EXPECT_EQ(context.radioBandUpdates, 0) << c.name;
        // The hardware version comes before the entries in the reply, so finding it still zero
        // shows that the parser checks the entire layout before it stores anything.
        EXPECT_EQ(context.status.hardwareVersion, 0u) << c.name;
    }
    EXPECT_TRUE(log.has('E', 0xF80D0000, "Malformed RadioInfo Command response"));
}

TEST(ReplyParsers, MonitorBandReplyOpensTheBandItNames) {
    LogCapture log;
    FakeContext context;
    MonBandParams params;
    params.bandId = 7;
    MonBandCmd command(params);
    parse(command, context, monitorReply(7, 534));
    EXPECT_TRUE(command.opened);
    EXPECT_EQ(command.leftKHz, 2400000u);
    EXPECT_EQ(command.rightKHz, 2483500u);
    EXPECT_EQ(command.dwellMs, 35u);
    EXPECT_EQ(command.numPoints, 534u);
    EXPECT_EQ(command.resBWHz, 156367u);  // (83500 * 1000 + 267) / 534
    EXPECT_EQ(command.radioUsage, 42u);
    EXPECT_TRUE(log.has('I', 0x10000000, "Monitoring Radio Band = (2400.0, 2483.5), RadioUsage=42%"));

    // A reply for another band is well-formed but not an answer to this command. It must be
    // ignored without being reported as malformed, so both flags stay false.
    MonBandCmd other(params);
    parse(other, context, monitorReply(8, 534));
    EXPECT_FALSE(other.opened);
    EXPECT_FALSE(other.malformed);
}

TEST(ReplyParsers, MonitorBandReplyThatCannotBeABand) {
    MonBandParams params;
    params.bandId = 7;
    FakeContext context;
    // The number of points is the divisor of the resolution bandwidth, so zero must be refused
    // before that division.
    MonBandCmd noPoints(params);
    parse(noPoints, context, monitorReply(7, 0));
    expectMalformed(noPoints);
    EXPECT_FALSE(noPoints.opened);

    // Half of the span 4000 is more than the centre 1000, so the left edge would be below zero and
    // would wrap to a huge unsigned value.
    MonBandCmd spanBeyondZero(params);
    parse(spanBeyondZero, context, monitorReply(7, 534).u32(12, 1000).u32(16, 4000));
    expectMalformed(spanBeyondZero);
    EXPECT_FALSE(spanBeyondZero.opened);

    // The opposite end: 0xFFFFFF00 plus half of 0x400 gives 0x100000100, which no longer fits in
    // 32 bits.
    MonBandCmd spanBeyondTop(params);
    parse(spanBeyondTop, context, monitorReply(7, 534).u32(12, 0xFFFFFF00).u32(16, 0x400));
    expectMalformed(spanBeyondTop);
}

// The parser doesn't interpret the reply itself. It passes on the whole message, the id the
// command was created with and the mark that the close was requested, and the context decides the
// rest.
TEST(ReplyParsers, CloseStreamReplyGoesToTheClosedStreamsHandling) {
    FakeContext context;
    SmcCloseCmd command(0x55);
    Reply r = Reply(msg::CLOSE_STREAM, 16).u32(8, 0x55).u32(12, 0x56);
    parse(command, context, r);
    ASSERT_EQ(context.closed.size(), 1u);
    EXPECT_EQ(context.closed[0].message, Bytes(r.data(), r.data() + r.size()));
    EXPECT_EQ(context.closed[0].expectedId, 0x55u);
    EXPECT_TRUE(context.closed[0].solicited);
}

// The delta is a signed 16-bit number in steps of 1/128, so -1280 is -10.00 and 64 is 0.50. The
// limit itself still passes, and one step lower, -1281, gives the warning. 0x7FFF is no
// measurement but means that no signal was found, so it warns although it is a large positive
// number.
TEST(ReplyParsers, TestAntennaReplyRules) {
    struct Case {
        std::int16_t delta;
        bool notified;
        char letter;
        std::uint32_t code;
        const char* line;
    } cases[] = {
        {0x7FFF, true, 'W', 0x60010000, "Using disconnected external antenna, no signal detected"},
        {-1281, true, 'W', 0x60010000, "Using disconnected external antenna, delta=-10.01 (0xfaff)"},
        {-1280, false, 'I', 0x60000003, "External antenna passed connection test, delta=-10.00 (0xfb00)"},
        {64, false, 'I', 0x60000003, "External antenna passed connection test, delta=0.50 (0x0040)"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        FakeContext context;
        SilentCallback callback;
        SarnCallback* target = &callback;
        TestSmcAntCmd command(target);
        parse(command, context, Reply(msg::TEST_ANTENNA, 8).u16(6, static_cast<std::uint16_t>(c.delta)));
        EXPECT_EQ(command.delta, c.delta);
        EXPECT_TRUE(log.has(c.letter, c.code, c.line)) << log.text();
        if (c.notified) {
            ASSERT_EQ(context.notifications.size(), 1u);
            // The notification must reach the callback that was given to the command, which is why
            // its address is compared and not just the presence of a notification.
            EXPECT_EQ(context.notifications[0].target, target);
            EXPECT_EQ(context.notifications[0].type, sarn::NOTIFY_WARNING);
            EXPECT_EQ(context.notifications[0].code, 0x60010000u);
        } else {
            EXPECT_TRUE(context.notifications.empty());
        }
    }
}

// ---- stream open replies ---------------------------------------------------------------------

TEST(ReplyParsers, StreamOpenRepliesGiveTheGrantedValues) {
    // Neighbouring fields get different values in each reply, so reading one at the offset of
    // another fails the test.
    FakeContext context;
    HwFftOpenCmd hwFft(HwFftOpenParams{});
    parse(hwFft, context, Reply(msg::HW_FFT, 20).u16(6, 0xBEEF).u32(12, 0x11111111).u32(16, 0x22222222));
    EXPECT_EQ(hwFft.replyWord, 0xBEEF);
    EXPECT_EQ(hwFft.hwParamA, 0x11111111u);
    EXPECT_EQ(hwFft.hwParamB, 0x22222222u);

    AqOpenCmd aq(AqOpenParams{}, {{1, 2}});
    parse(aq, context, Reply(msg::AQ, 16).u32(12, 0x5B));
    EXPECT_EQ(aq.acceptedMask, 0x5Bu);

    PvfOpenCmd pvf(PvfOpenParams{});
    parse(pvf, context, Reply(msg::PVF, 22).u8(6, 17).u32(12, 2437000).u32(16, 20000).u16(20, 401));
    EXPECT_EQ(pvf.radioUsage, 17);
    EXPECT_EQ(pvf.centerKHz, 2437000u);
    EXPECT_EQ(pvf.spanKHz, 20000u);
    EXPECT_EQ(pvf.nPoints, 401);

    // PVT has the same layout as PVF, but the word at 16 means something else: a resolution in Hz
    // here, a span in kHz there.
    PvtOpenCmd pvt(PvtOpenParams{});
    parse(pvt, context, Reply(msg::PVT, 22).u8(6, 9).u32(12, 2412000).u32(16, 156250).u16(20, 256));
    EXPECT_EQ(pvt.radioUsage, 9);
    EXPECT_EQ(pvt.centerKHz, 2412000u);
    EXPECT_EQ(pvt.resolutionHz, 156250u);
    EXPECT_EQ(pvt.nPoints, 256);
}

// ---- classifier replies ----------------------------------------------------------------------

Bytes templateHeader(std::uint32_t id) {
    // Builds the 24-byte start of a template with big-endian fields: its size at 0, the message
    // type at 2 and the id at 8. The load command takes from it the id that a reply must name.
    Bytes t(24, 0);
    sarn::wire::putBe16(t.data(), 24);
    sarn::wire::putBe16(t.data() + 2, msg::CLASS_LOAD);
    sarn::wire::putBe32(t.data() + 8, id);
    return t;
}

TEST(ReplyParsers, ClassLoadReplyNamesItsTemplate) {
    FakeContext context;
    const Bytes header = templateHeader(33);
    ClassLoadCmd load(header.data(), header.size(), false);
    parse(load, context, Reply(msg::CLASS_LOAD, 12).u32(8, 33));
    EXPECT_TRUE(load.matched);
    EXPECT_TRUE(load.loadedAfter);

    // The last constructor argument makes this an unload. The reply is identical to that for a
    // load, so the state afterwards has to come from the command.
    ClassLoadCmd unload(header.data(), header.size(), true);
    parse(unload, context, Reply(msg::CLASS_LOAD, 12).u32(8, 33));
    EXPECT_TRUE(unload.matched);
    EXPECT_FALSE(unload.loadedAfter);

    // An id of 12 belongs to a different template. As with monitored bands, that means no match
    // and not an error.
    ClassLoadCmd other(header.data(), header.size(), false);
    parse(other, context, Reply(msg::CLASS_LOAD, 12).u32(8, 12));
    EXPECT_FALSE(other.matched);
    EXPECT_FALSE(other.malformed);

    // The id occupies bytes 8 to 11, so a reply of 11 bytes is one short of holding it.
    ClassLoadCmd cut(header.data(), header.size(), false);
    parse(cut, context, Reply(msg::CLASS_LOAD, 11));
    expectMalformed(cut);
    EXPECT_FALSE(cut.matched);
}

TEST(ReplyParsers, TemplateListRanges) {
    FakeContext context;
    GetChannelListCmd command(33);
    Reply r(msg::TEMPLATE_LIST, 32);
    // Bytes 12 and 13 are the offset of the ranges and byte 14 their count. Two pairs of 32-bit
    // edges from 16 end exactly at 32, so a third range would need 40 bytes.
    r.u8(12, 16).u8(13, 0).u8(14, 2).u32(16, 2401000).u32(20, 2423000).u32(24, 2426000).u32(28, 2448000);
    parse(command, context, r);
    EXPECT_EQ(command.ranges, (std::vector<FrequencyRange>{{2401000, 2423000}, {2426000, 2448000}}));

    // With a count of zero the offset isn't held against the reply, so 0 is fine there. The last
    // case stores 0x1000, which is 4096 and past the end; read with its bytes swapped it would be
    // 16 and the reply would wrongly be accepted.
    struct Case {
        const char* name;
        std::uint16_t offsetLittleEndian;
        std::uint8_t count;
        bool malformed;
    } cases[] = {
        {"no ranges", 0, 0, false},
        {"offset inside the header", 8, 2, true},
        {"offset past the end", 40, 1, true},
        {"ranges past the end", 16, 3, true},
        {"big-endian reading would fit", 0x1000, 2, true},
    };
    for (const Case& c : cases) {
        GetChannelListCmd cmd(33);
        Reply bad = r;
        // The offset is split by hand into low and high byte, so the byte order under test is
        // fixed here and doesn't depend on the helper.
        bad.u8(12, static_cast<std::uint8_t>(c.offsetLittleEndian)).u8(13, static_cast<std::uint8_t>(c.offsetLittleEndian >> 8));
        bad.u8(14, c.count);
        parse(cmd, context, bad);
        EXPECT_EQ(cmd.malformed, c.malformed) << c.name;
        EXPECT_TRUE(cmd.ranges.empty()) << c.name;
    }
}

// ---- Wi-Fi replies ---------------------------------------------------------------------------

TEST(ReplyParsers, ProtoInfoKind0IsOneKeltrixNic) {
    struct Case {
        std::uint16_t versionWord;
        const char* version;
    } cases[] = {{0, "2.4.2.33.0"}, {1, "2.4.2.33.1"}, {7, "Unknown_7"}};
    for (const Case& c : cases) {
        FakeContext context;
        PrtQueryCmd command;
        parse(command, context, protoInfoKind0(c.versionWord));
        EXPECT_EQ(context.nicKind, 0);
        EXPECT_EQ(context.nics.channels, (std::vector<std::uint16_t>{1, 6, 11}));
        ASSERT_EQ(context.nics.nicCount, 1u);
        const WifiNIC& nic = context.nics.nics[0];
        EXPECT_EQ(utf8(nic.vendor), "Keltrix");
        EXPECT_EQ(utf8(nic.version), c.version);
        EXPECT_EQ(utf8(nic.details), "MAC=1.2,PHY=3.4,EEPROM=5.1656,RADIO=9.10");
        EXPECT_EQ(utf8(nic.macText), "00:1b:2c:3d:4e:af");
        // The number in a NIC record isn't the kind in the context. Report kind 0 gives 1 here,
        // and the test for kind 1 expects 2.
        EXPECT_EQ(nic.nicKind, 1u);
    }
}

TEST(ReplyParsers, ProtoInfoKind1ListsEachNic) {
    FakeContext context;
    PrtQueryCmd command;
    parse(command, context, protoInfoKind1());
    EXPECT_EQ(context.nicKind, 1);
    EXPECT_EQ(context.nics.channels, (std::vector<std::uint16_t>{36, 149}));
    ASSERT_EQ(context.nics.nicCount, 2u);
    // For this kind the version is the first word of the entry, printed as eight hex digits with
    // leading zeros, so the 7 of the second NIC becomes 0x00000007.
    EXPECT_EQ(utf8(context.nics.nics[0].version), "0x0102a0b0");
    EXPECT_EQ(utf8(context.nics.nics[0].macText), "de:ad:be:ef:00:01");
    EXPECT_EQ(utf8(context.nics.nics[0].details), "fw 1.2.3");
    EXPECT_EQ(utf8(context.nics.nics[0].vendor), "Vendor");
    EXPECT_EQ(context.nics.nics[0].nicKind, 2u);
    EXPECT_EQ(utf8(context.nics.nics[1].version), "0x00000007");
    EXPECT_EQ(utf8(context.nics.nics[1].details), "abc");  // stops at its terminator
    EXPECT_EQ(utf8(context.nics.nics[1].vendor), "");       // a one-byte text is left out
}

TEST(ReplyParsers, ProtoInfoOtherKinds) {
    FakeContext none;
    PrtQueryCmd noNics;
    // Kind 0xFFFF reports no NIC, yet the channels of the same reply are still stored.
    parse(noNics, none, protoInfoKind0(0).u16(14, 0xFFFF));
    EXPECT_EQ(none.nicKind, 0xFFFF);
    EXPECT_EQ(none.nics.channels.size(), 3u);
    EXPECT_EQ(none.nics.nicCount, 0u);

    FakeContext unknown;
    PrtQueryCmd unknownKind;
    // For a kind the parser doesn't know, bytes 16 to 23 are printed in hex so that the details
    // aren't lost. The eight bytes stop just before the channel offset at 24, which must stay
    // valid.
    Reply r = protoInfoKind0(0).u16(14, 5).bytes(16, {1, 2, 3, 4, 5, 6, 7, 8});
    parse(unknownKind, unknown, r);
    EXPECT_EQ(unknown.nicKind, 5);
    ASSERT_EQ(unknown.nics.nicCount, 1u);
    EXPECT_EQ(utf8(unknown.nics.nics[0].vendor), "Unknown");
    EXPECT_EQ(utf8(unknown.nics.nics[0].version), "Unknown_0x0102030405060708");
    EXPECT_EQ(utf8(unknown.nics.nics[0].details), "Unknown_0x0102030405060708");
}

// These replies aren't errors: they count as a sensor without a NIC that can be used. The command
// stays well-formed, the context is cleared and an informational line is logged.
TEST(ReplyParsers, ProtoInfoWithoutUseableNics) {
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"no channels", protoInfoKind0(1).u8(6, 0)},
        {"no NICs", protoInfoKind0(1).u8(7, 0)},
        {"channel offset 25", protoInfoKind0(1).u16(24, 25)},
        {"reply of 25 bytes", Reply(msg::PROTO_INFO, 25).u8(6, 3).u8(7, 1)},
    };
    for (const Case& c : cases) {
        LogCapture log;
        FakeContext context;
        // The context starts with NICs and channels from an earlier report. Without them the test
        // couldn't tell clearing from never having stored anything.
        context.nics.nicCount = 2;
        context.nics.channels = {1, 2};
        PrtQueryCmd command;
        parse(command, context, c.reply);
        EXPECT_FALSE(command.malformed) << c.name;
        EXPECT_EQ(context.nics.nicCount, 0u) << c.name;
        EXPECT_TRUE(context.nics.channels.empty()) << c.name;
        EXPECT_EQ(context.nicKind, 0xFFFF) << c.name;
        EXPECT_TRUE(log.has('I', 0xF0000000, "No useable Wifi NICs found")) << c.name;
    }
}

// Here the counts or offsets contradict the length. Four channels from 28 need 36 of 34 bytes,
// channels at 77 need 81 of 79, and an entry at 70 needs 82. The context ends up as cleared as for
// an unusable report, but the command is also marked malformed, and a partly read list must not
// remain.
TEST(ReplyParsers, MalformedProtoInfoLeavesNoNics) {
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"kind 0 channels past the end", protoInfoKind0(1).u8(6, 4)},
        {"kind 1 channels past the end", protoInfoKind1().u16(18, 77)},
        {"kind 1 entry past the end", protoInfoKind1().u16(20, 70)},
        {"kind 1 texts past the end", protoInfoKind1().u8(36 + 11, 200)},
        {"kind 1 more NICs than entries", protoInfoKind1().u8(17, 3)},
    };
    for (const Case& c : cases) {
        FakeContext context;
        context.nics.nicCount = 2;
        PrtQueryCmd command;
        parse(command, context, c.reply);
        EXPECT_TRUE(command.malformed) << c.name;
        EXPECT_EQ(context.nics.nicCount, 0u) << c.name;
        EXPECT_TRUE(context.nics.channels.empty()) << c.name;
        EXPECT_EQ(context.nicKind, 0xFFFF) << c.name;
    }
}

TEST(ReplyParsers, ProtoMonitorReplySetsTheWifiCapabilities) {
    FakeContext context;
    PrtMntrCmd command(PrtMntrParams{}, {});
    // The capabilities are the single byte at 6, which is why the table of short replies accepts 7
    // bytes for this message.
    parse(command, context, Reply(msg::PROTO_MONITOR, 8).u8(6, 0x05));
    EXPECT_EQ(context.wifiCaps, 0x05);
}

TEST(ReplyParsers, ApListHandsOnEveryWholeEntry) {
    FakeContext context;
    ApListCmd command;
    // The 10 bytes after the third entry are less than one of 60 and must be dropped without an
    // error.
    Reply r(msg::AP_LIST, 12 + 3 * 60 + 10);
    r.u8(6, 12).u8(8, 60);
    // The first and the last byte of each entry are marked, so a slice that is shifted or too
    // short differs from the expected one.
    for (std::uint8_t i = 0; i < 3; ++i)
        r.u8(12 + 60u * i, static_cast<std::uint8_t>(0xA0 + i)).u8(12 + 60u * i + 59, i);
    parse(command, context, r);
    ASSERT_EQ(context.dispatched.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(context.dispatched[i], Bytes(r.data() + 12 + 60 * i, r.data() + 12 + 60 * (i + 1)));

    // The entry size limit is 48, so 47 is just below it. The offset must be past the header,
    // which takes 9 bytes, and inside the 100-byte reply.
    struct Case {
        const char* name;
        std::uint8_t offset;
        std::uint8_t entrySize;
    } cases[] = {{"entry size 0", 12, 0}, {"entry below a BSS record", 12, 47}, {"offset in the header", 8, 60},
                 {"offset past the end", 250, 60}};
    for (const Case& c : cases) {
        FakeContext other;
        ApListCmd bad;
        Reply b = Reply(msg::AP_LIST, 100).u8(6, c.offset).u8(8, c.entrySize);
        parse(bad, other, b);
        expectMalformed(bad);
        EXPECT_TRUE(other.dispatched.empty()) << c.name;
    }
}

// ---- field helpers ---------------------------------------------------------------------------

std::vector<ChannelEntry> channels(std::size_t n) {
    // Ids count from 1, centres rise by 2000 kHz from 2402000, and the last value is half the
    // width. Channel 31 is thus centred on 2462000 and covers 2461000 to 2463000.
    std::vector<ChannelEntry> map;
    for (std::size_t i = 0; i < n; ++i)
        map.push_back({static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(2402000 + 2000 * i), 1000});
    return map;
}

// The plan begins with the overall range, followed by one range per channel. A range takes 8
// bytes, so a limit of 256 bytes leaves room for 32 ranges, or 31 channels. The limit applies to
// version 0x01000001 and no longer to the next one.
TEST(AqRanges, FortyChannelsOnTheFirstProtocolVersionAreCutTo31) {
    const AqRangePlan plan = planAqRanges(channels(40), 2400000, 2483500, false, 0x01000001);
    EXPECT_EQ(plan.ranges.size(), 32u);
    EXPECT_EQ(plan.channelsKept, 31u);
    EXPECT_EQ(plan.ranges.front(), (FrequencyRange{2400000, 2483500}));
    EXPECT_EQ(plan.ranges.back(), (FrequencyRange{2461000, 2463000}));

    const AqRangePlan later = planAqRanges(channels(40), 2400000, 2483500, false, 0x01000002);
    EXPECT_EQ(later.ranges.size(), 41u);
    EXPECT_EQ(later.channelsKept, 40u);

    // 32 ranges are exactly 256 bytes: nothing is cut.
    EXPECT_EQ(planAqRanges(channels(31), 2400000, 2483500, false, 0x01000001).channelsKept, 31u);
    EXPECT_EQ(planAqRanges(channels(32), 2400000, 2483500, false, 0x01000001).channelsKept, 31u);
}

TEST(AqRanges, OverallRangeAndChannelRanges) {
    // Overlapping, out-of-order and out-of-band channels.
    const std::vector<ChannelEntry> map = {
        {1, 2400500, 1000},  // starts below the band
        {2, 2430000, 5000},
        {3, 2424000, 500},   // low edge below the previous one: raised to it
        {4, 2480000, 10000},  // high edge past the band
    };
    // Each range is centre minus and plus half the width, cut to the band. The first channel would
    // start at 2399500 and is raised to 2400000; the last would end at 2490000 and is lowered to
    // 2483500. The low edge also may not drop below that of the previous range, so the order of
    // the map matters.
    const AqRangePlan whole = planAqRanges(map, 2400000, 2483500, false, 0x01010000);
    EXPECT_EQ(whole.ranges, (std::vector<FrequencyRange>{{2400000, 2483500},
                                                         {2400000, 2401500},
                                                         {2425000, 2435000},
                                                         {2425000, 2424500},
                                                         {2470000, 2483500}}));
    // With the flag set, the overall range shrinks to what the channels cover. These reach both
    // ends of the band, so it stays the same; the two narrow channels below give 2419000 to
    // 2441000.
    const AqRangePlan limited = planAqRanges(map, 2400000, 2483500, true, 0x01010000);
    EXPECT_EQ(limited.ranges.front(), (FrequencyRange{2400000, 2483500}));
    const AqRangePlan narrow = planAqRanges({{1, 2420000, 1000}, {2, 2440000, 1000}}, 2400000, 2483500, true, 0x01010000);
    EXPECT_EQ(narrow.ranges, (std::vector<FrequencyRange>{{2419000, 2441000}, {2419000, 2421000}, {2439000, 2441000}}));

    // Without channels there is nothing to shrink to, so the whole band is requested even though
    // the flag is set.
    const AqRangePlan noChannels = planAqRanges({}, 2400000, 2483500, true, 0x01010000);
    EXPECT_EQ(noChannels.ranges, (std::vector<FrequencyRange>{{2400000, 2483500}}));
    EXPECT_EQ(noChannels.channelsKept, 0u);
}

TEST(ProtoMonitorParams, ByNicKindAndProtocol) {
    SarnVSPConfigParams config;  // monWordB 1050, monByteA 120, monByteD 0, monWordC 0, monWordD 1
    // Moved away from its default of 0, so that the 9 expected for kind 1 can come from nowhere
    // but this field.
    config.monByteD = 9;
    // Kind 1 takes the Wi-Fi parameter when it isn't zero, and otherwise 0 or 1 depending on
    // whether a period was requested. The other kinds ignore the parameter and use 1050 from the
    // configuration. A requested period of 0 becomes the default of 20, and for kind 0 an older
    // sensor gets at least 5, so 2 is raised. Before any report the kind is 0xFFFF, which is
    // handled like kind 0.
    struct Case {
        const char* name;
        std::uint16_t nicKind;
        std::uint16_t requestPeriod;
        std::uint16_t wifiParam;
        std::uint32_t vsp;
        PrtMntrParams expected;
    } cases[] = {
        {"kind 1, wifi param", 1, 3, 77, 0x01000001, {3, 120, 77, 9, 90, 3}},
        {"kind 1, no period", 1, 0, 0, 0x01010000, {20, 120, 0, 9, 90, 3}},
        {"kind 1, period", 1, 30, 0, 0x01010000, {30, 120, 1, 9, 90, 3}},
        {"kind 0, old sensor raises a short period", 0, 2, 77, 0x01000002, {5, 120, 1050, 120, 90, 3}},
        {"kind 0, current sensor keeps it", 0, 2, 77, 0x01010000, {2, 120, 1050, 120, 90, 3}},
        {"no report yet", 0xFFFF, 0, 0, 0x01000002, {20, 120, 1050, 120, 90, 3}},
    };
    for (const Case& c : cases) {
        const PrtMntrParams p = protoMonitorParams(config, c.nicKind, c.requestPeriod, c.wifiParam, 20, c.vsp);
        EXPECT_EQ(p.recordPeriod, c.expected.recordPeriod) << c.name;
        EXPECT_EQ(p.monWordA, c.expected.monWordA) << c.name;
        EXPECT_EQ(p.word10, c.expected.word10) << c.name;
        EXPECT_EQ(p.byte12, c.expected.byte12) << c.name;
        EXPECT_EQ(p.monByteB, c.expected.monByteB) << c.name;
        EXPECT_EQ(p.monByteC, c.expected.monByteC) << c.name;
    }
}

// A channel counts when its centre lies in a band, with both edges included: 2400000 and 2483500
// stay, while 3000000 falls between the bands. The result keeps the order of the map and isn't
// sorted by frequency or grouped by band.
TEST(WifiDetect, OnlyChannelsInsideARadioBandInMapOrder) {
    const std::vector<ChannelEntry> map = {
        {1, 5180000, 10000}, {2, 2412000, 10000}, {3, 2483500, 10000}, {4, 3000000, 10000}, {5, 2400000, 10000}};
    const std::vector<FrequencyRange> bands = {{2400000, 2483500}, {5150000, 5850000}};
    EXPECT_EQ(wifiDetectCentres(map, bands), (std::vector<std::uint32_t>{5180000, 2412000, 2483500, 2400000}));
    EXPECT_TRUE(wifiDetectCentres(map, {}).empty());
}

}  // namespace

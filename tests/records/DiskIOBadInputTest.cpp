/*
 * Checks how the records' diskIO functions and the string and block helpers treat files that end
 * early, counts that are too large and files that cannot be written. The same function reads or
 * writes depending on the IoFunc it is given, so a test can write a record, cut the bytes and feed
 * them back. Two parameterised suites run over the tables from recordKinds() and oversizedCases();
 * the remaining tests handle single cases. Besides the returned bool they look at the library's
 * log, which accumulates within a test, so counts of log lines build on earlier reads.
 */
#include "records/RecordFiles.h"

#include <Sarn/Sarn.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using sarn::test::Bytes;
using sarn::test::ByteWriter;
using sarn::test::readFrom;
using sarn::test::TestClassifier;
using sarn::test::written;

using Transfer = std::function<bool(sarn::IoFunc, std::FILE*)>;

// A record kind: how to fill one and move it, and how to read into a fresh one.
struct RecordKind {
    const char* name;
    // Fills a new record and returns its bytes in the file format.
    std::function<Bytes()> write;
    // Reads into a new record each time, so nothing from an earlier read can hide a failure.
    std::function<bool(const Bytes&)> readFresh;
};

// GoogleTest finds this by the namespace of RecordKind; without it a failure would print the
// parameter in a generic form.
void PrintTo(const RecordKind& kind, std::ostream* out) {
    *out << kind.name;
}

// Record has to be named by the caller, since it cannot be deduced from a lambda passed as
// std::function. The version defaults to 1.18; other versions cover layouts that differ by
// version.
template <typename Record>
RecordKind kind(const char* name, std::function<void(Record&)> fill, unsigned major = 1, unsigned minor = 18) {
    // Both functions outlive this call, so they capture fill and the version by value. The inner
    // lambdas may capture by reference because they are used up before the record goes out of
    // scope.
    return {name,
            [=] {
                Record record;
                fill(record);
                return written([&](sarn::IoFunc io, std::FILE* f) { return record.diskIO(io, f, major, minor); });
            },
            [=](const Bytes& bytes) {
                Record record;
                return readFrom(bytes, [&](sarn::IoFunc io, std::FILE* f) { return record.diskIO(io, f, major, minor); });
            }};
}

std::vector<RecordKind> recordKinds() {
    // The fills put entries into counted parts, so that cuts also fall inside them. Names must
    // stay distinct, also after the suite turns punctuation into underscores.
    return {
        kind<SarnVSPConfigParams>("config", [](SarnVSPConfigParams&) {}),
        kind<SensorStatus>("status", [](SensorStatus& s) { s.platformText = u"text"; }),
        kind<WifiNICs>("nics", [](WifiNICs& n) {
            n.channels = {1, 6};
            n.nicCount = 2;
            n.nics[1].details = u"d";
        }),
        kind<WifiNICs>("nics 1.14", [](WifiNICs& n) { n.channels = {1, 6}; }, 1, 14),
        kind<TestClassifier>("classifier", [](TestClassifier& c) { c.devices = {u"a", u"bc"}; }),
        kind<TestClassifier>("classifier 1.9", [](TestClassifier& c) { c.devices = {u"a"}; }, 1, 9),
        kind<MonitoredBand>("monitored band", [](MonitoredBand&) {}),
        kind<MonitoredBand>("monitored band 1.9", [](MonitoredBand&) {}, 1, 9),
        kind<ChannelMap>("channel map", [](ChannelMap& m) { m.entries = {{1, 2, 3}, {4, 5, 6}}; }),
        kind<VspClient>("client", [](VspClient&) {}),
        kind<HwFftData>("fft", [](HwFftData& d) {
            d.data = {1, 2, 3};
            d.count = 3;
        }),
        kind<HwFftHDData>("fft hd", [](HwFftHDData& d) {
            d.count = 2;
            d.data = {1, 2, 3};
        }),
        kind<InterfererEventData>("interferer", [](InterfererEventData& d) {
            d.words = {1};
            d.hasChannels = 1;
            d.channels.entries = {{1, 2, 3}};
        }),
        kind<Wifi802EventData>("802.11", [](Wifi802EventData&) {}),
        kind<Wifi802EventData>("802.11 1.17", [](Wifi802EventData&) {}, 1, 17),
        kind<SmcAqData>("aq", [](SmcAqData& d) {
            // The count matches the number of channels; a count without channels behind it is
            // refused on writing.
            d.channels.resize(2);
            d.count = 2;
        }),
    };
}

class TruncatedRecord : public sarn::test::LibraryLogFixture, public ::testing::WithParamInterface<RecordKind> {};

std::size_t errorLines(const std::string& log) {
    std::size_t count = 0;
    // Searching on from at + 1 moves past the hit just counted; otherwise the loop would never
    // end.
    for (std::size_t at = log.find(" E:"); at != std::string::npos; at = log.find(" E:", at + 1))
        ++count;
    return count;
}

TEST_P(TruncatedRecord, EveryShortFileFailsToReadWithOneLogLine) {
    const Bytes whole = GetParam().write();
    // With no bytes the loop below would not run and the test would pass without checking
    // anything.
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(GetParam().readFresh(whole));
    // The complete file logs no error, which is the zero the counts in the loop start from.
    EXPECT_EQ(errorLines(libraryLog()), 0u);
    // Each proper prefix is tried, from the empty file to one byte short. Every read adds exactly
    // one error line, so after length 0 there is 1 line and after length 5 there are 6. A record
    // that logged twice, or accepted a missing last byte, would fail here.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(GetParam().readFresh(Bytes(whole.begin(), whole.begin() + length))) << "length " << length;
        EXPECT_EQ(errorLines(libraryLog()), length + 1) << "length " << length;
    }
    EXPECT_NE(libraryLog().find(": the file ends early\r\n"), std::string::npos);
}

using TruncatedChannelMap = sarn::test::LibraryLogFixture;

TEST_F(TruncatedChannelMap, NamesTheRecordInItsLogLine) {
    ChannelMap map;
    // The count promises one entry, but only the first of its three numbers follows.
    EXPECT_FALSE(readFrom(ByteWriter().u32(1).u32(5).bytes(),
                          [&](sarn::IoFunc io, std::FILE* f) { return map.diskIO(io, f, 1, 18); }));
    EXPECT_NE(libraryLog().find(" E:00000000: Failed to read ChannelMap: the file ends early\r\n"), std::string::npos)
        << libraryLog();
    std::u16string text;
    // Three characters are announced and one is there.
    EXPECT_FALSE(readFrom(ByteWriter().u32(3).u16(u'a').bytes(),
                          [&](sarn::IoFunc io, std::FILE* f) { return stringIOFunc(io, f, text); }));
    EXPECT_NE(libraryLog().find("Failed to read a string: the file ends early"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Records, TruncatedRecord, ::testing::ValuesIn(recordKinds()),
                         [](const auto& paramInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "nics 1.14" becomes "nics_1_14".
                             std::string name = paramInfo.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

struct OversizedCase {
    const char* name;
    Bytes file;
    Transfer read;
    // The message after the line's prefix, up to the line end.
    const char* logText;
};

void PrintTo(const OversizedCase& c, std::ostream* out) {
    *out << c.name;
}

class OversizedCount : public sarn::test::LibraryLogFixture, public ::testing::WithParamInterface<OversizedCase> {};

TEST_P(OversizedCount, IsRefusedWithALogLine) {
    const OversizedCase& c = GetParam();
    EXPECT_FALSE(readFrom(c.file, c.read));
    // The line end is part of the search, so a longer number or further text after the message
    // would not match.
    EXPECT_NE(libraryLog().find(std::string(" E:00000000: ") + c.logText + "\r\n"), std::string::npos) << libraryLog();
}

std::vector<OversizedCase> oversizedCases() {
    // The targets are shared pointers because the cases run long after this function has returned;
    // the copies held by the lambdas keep them alive.
    auto text = std::make_shared<std::u16string>(u"kept");
    auto block = std::make_shared<std::vector<std::uint8_t>>();
    auto map = std::make_shared<ChannelMap>();
    auto aq = std::make_shared<SmcAqData>();
    auto classifier = std::make_shared<TestClassifier>();
    auto nics = std::make_shared<WifiNICs>();
    const Bytes classifierHead = [] {
        ByteWriter w;
        // The count under test comes after 21 bytes: three 32-bit numbers, eight zero bytes and a
        // byte of 1. 0xFFFFFFFF is the 4294967295 in the expected message.
        w.u32(1).u32(2).u32(3);
        for (int i = 0; i < 8; ++i)
            w.u8(0);
        w.u8(1).u32(0xFFFFFFFF);
        for (int i = 0; i < 6; ++i)
            w.u32(0);
        return w.bytes();
    }();
    // Apart from the classifier's, each file stops right after its count. Trying to read the
    // entries would fail too, but with the message about an early end, so the log text proves that
    // the count itself was refused. The string case also returns true if the text was changed,
    // which makes one check cover both.
    return {
        {"string", ByteWriter().u32(100001).bytes(),
         [text](sarn::IoFunc io, std::FILE* f) { return stringIOFunc(io, f, *text) || *text != u"kept"; },
         "Failed to do IO on very large string: 100001"},
        {"block", ByteWriter().u32(1000001).bytes(),
         [block](sarn::IoFunc io, std::FILE* f) {
             std::uint32_t count = 0;
             return dataIOFunc(io, f, *block, count, 4);
         },
         "Failed to do IO on very large data block: 1000001"},
        {"channel map", ByteWriter().u32(1001).bytes(),
         [map](sarn::IoFunc io, std::FILE* f) { return map->diskIO(io, f, 1, 18); },
         "Failed to do IO on very large ChannelMap data block: 1001"},
        {"aq", ByteWriter().u32(1001).bytes(), [aq](sarn::IoFunc io, std::FILE* f) { return aq->diskIO(io, f, 1, 18); },
         "Failed to do IO on very large SmcAqData data block: 1001"},
        {"classifier devices", classifierHead,
         [classifier](sarn::IoFunc io, std::FILE* f) { return classifier->diskIO(io, f, 1, 18); },
         "Failed to do IO on very large data block: 4294967295"},
        {"nic channels", ByteWriter().u32(0x80000000).bytes(),
         [nics](sarn::IoFunc io, std::FILE* f) { return nics->diskIO(io, f, 1, 18); },
         "Failed to do IO on very large data block: 2147483648"},
    };
}

// Only spaces are replaced here, so a case name with other punctuation would not be accepted by
// GoogleTest.
INSTANTIATE_TEST_SUITE_P(Counts, OversizedCount, ::testing::ValuesIn(oversizedCases()), [](const auto& paramInfo) {
    std::string name = paramInfo.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});

using DiskIOWriteRefusal = sarn::test::LibraryLogFixture;

TEST_F(DiskIOWriteRefusal, WhatCouldNotBeReadBackIsRefused) {
    std::FILE* sink = std::tmpfile();
    // One entry more than 1000, the same count that is refused on reading, with the same message.
    ChannelMap big(std::vector<ChannelEntry>(1001));
    EXPECT_FALSE(big.diskIO(sarn::fileWrite, sink, 1, 18));
    std::u16string longText(100001, u'x');
    EXPECT_FALSE(stringIOFunc(sarn::fileWrite, sink, longText));
    // A count larger than the data it claims would read past the block.
    HwFftData fft;
    fft.count = 10;
    fft.data = {1, 2, 3};
    EXPECT_FALSE(fft.diskIO(sarn::fileWrite, sink, 1, 18));
    SmcAqData aq;
    aq.count = 3;
    EXPECT_FALSE(aq.diskIO(sarn::fileWrite, sink, 1, 18));
    std::vector<std::uint8_t> block(8);
    std::uint32_t count = 1;
    // A last argument of 0 is refused as well, even with a small count and a filled block.
    EXPECT_FALSE(dataIOFunc(sarn::fileWrite, sink, block, count, 0));
    std::fclose(sink);
    EXPECT_NE(libraryLog().find("Failed to do IO on very large ChannelMap data block: 1001"), std::string::npos);
}

TEST_F(DiskIOWriteRefusal, AFileThatCannotBeWrittenReportsFailure) {
    const auto path = folder.write("readonly.bin", "");
    // The mode "r" makes the writes fail, not the file's permissions, so the test also works for a
    // user who may write everywhere.
    std::FILE* readOnly = std::fopen(path.c_str(), "r");
    ASSERT_NE(readOnly, nullptr);
    VspClient client;
    EXPECT_FALSE(client.diskIO(sarn::fileWrite, readOnly, 1, 18));
    std::fclose(readOnly);
}

TEST_F(DiskIOWriteRefusal, RefusedReadsLeaveTheRecordWhole) {
    // The map starts with an entry of its own. The file's single entry, 7, 8, 9, is complete, yet
    // it must not show up in the map when the second one is missing.
    ChannelMap map({{1, 2, 3}});
    // Count 2 but only one entry in the file.
    const Bytes shortMap = ByteWriter().u32(2).u32(7).u32(8).u32(9).bytes();
    EXPECT_FALSE(readFrom(shortMap, [&](sarn::IoFunc io, std::FILE* f) { return map.diskIO(io, f, 1, 18); }));
    EXPECT_EQ(map.entries, (std::vector<ChannelEntry>{{1, 2, 3}}));

    std::u16string text = u"kept";
    // Five characters are announced and one follows; the old text must survive without being
    // shortened or partly overwritten.
    const Bytes shortText = ByteWriter().u32(5).u16(u'a').bytes();
    EXPECT_FALSE(readFrom(shortText, [&](sarn::IoFunc io, std::FILE* f) { return stringIOFunc(io, f, text); }));
    EXPECT_EQ(text, u"kept");
}

}  // namespace

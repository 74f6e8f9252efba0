// Counts read from a recording that index a fixed array are held to that array: a caller that
// loops to the count stays inside it (under AddressSanitizer a read past it would abort).

#include "records/RecordFiles.h"

#include <Sarn/Sarn.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using sarn::test::Bytes;
using sarn::test::readFrom;
using sarn::test::written;

// Overwrites four bytes in place, low byte first: 1000000 becomes 40 42 0F 00 in hex. The caller
// must make sure that at + 4 lies within bytes, as nothing is checked here.
void putLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The fixture opens a log in a folder of its own for each test, so a line counted or found missing
// below can't stem from another test.
class RecordCountClamp : public sarn::test::LibraryLogFixture {};

TEST_F(RecordCountClamp, WifiEventCountsAreHeldToTheirArrays) {
    Wifi802EventData original;
    original.kind = 1;
    original.infoCount = 3;
    original.rateCount = 2;
    for (std::uint8_t i = 0; i < 8; ++i)
        original.rates[i] = static_cast<std::uint8_t>(10 + i);
    Bytes bytes = written([&](sarn::IoFunc io, std::FILE* f) { return original.diskIO(io, f, 1, 18); });
    // infoCount follows kind, channel id and channel MHz; rateCount precedes the 8 rate bytes.
    putLe32(bytes, 12, 1000000);
    // Counted from the end: the last 8 bytes are the rates and the 4 before them their count.
    putLe32(bytes, bytes.size() - 12, 1000000);

    Wifi802EventData read;
    ASSERT_TRUE(readFrom(bytes, [&](sarn::IoFunc io, std::FILE* f) { return read.diskIO(io, f, 1, 18); }));
    EXPECT_EQ(read.infoCount, 16u);
    EXPECT_EQ(read.rateCount, 8u);
    unsigned sum = 0;
    for (std::uint32_t i = 0; i < read.rateCount; ++i)
        sum += read.rates[i];
    for (std::uint32_t i = 0; i < read.infoCount; ++i)
        sum += read.info[i];
    // The rates 10 to 17 add up to 8 * 10 + 28 = 108, and the info bytes were left at zero. A
    // larger sum would mean that a loop had picked up something else.
    EXPECT_EQ(sum, 10u * 8 + 28);

    const std::string log = libraryLog();
    const std::string line = "Wifi802EventData read with infoCount 1000000 and rateCount 1000000, clamped to 16 and 8";
    const auto first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    // One line reports both counts; the second search starts just behind the first hit to find a
    // repetition.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged more than once:\n" << log;
}

// The 20 bytes end four bytes after infoCount, so the transfer fails. The count must be clamped
// even then, because a caller may still look at the record after a failed read.
TEST_F(RecordCountClamp, ARecordEndingAfterItsCountIsClampedToo) {
    Wifi802EventData original;
    Bytes bytes = written([&](sarn::IoFunc io, std::FILE* f) { return original.diskIO(io, f, 1, 18); });
    putLe32(bytes, 12, 1000000);
    bytes.resize(20);  // ends inside the info bytes
    Wifi802EventData read;
    EXPECT_FALSE(readFrom(bytes, [&](sarn::IoFunc io, std::FILE* f) { return read.diskIO(io, f, 1, 18); }));
    EXPECT_EQ(read.infoCount, 16u);
}

// Counts equal to the array sizes are the largest valid ones: they must neither change nor cause a
// log line.
TEST_F(RecordCountClamp, CountsWithinTheArraysAreKeptSilently) {
    Wifi802EventData original;
    original.infoCount = 16;
    original.rateCount = 8;
    const Bytes bytes = written([&](sarn::IoFunc io, std::FILE* f) { return original.diskIO(io, f, 1, 18); });
    Wifi802EventData read;
    ASSERT_TRUE(readFrom(bytes, [&](sarn::IoFunc io, std::FILE* f) { return read.diskIO(io, f, 1, 18); }));
    EXPECT_EQ(read.infoCount, 16u);
    EXPECT_EQ(read.rateCount, 8u);
    EXPECT_EQ(libraryLog().find("clamped"), std::string::npos);
}

TEST_F(RecordCountClamp, NicCountIsHeldToTheNicTable) {
    WifiNICs original;
    original.channels = {1, 6, 11};
    original.nicCount = 1;
    original.nics[0].vendor = u"vendor";
    Bytes bytes = written([&](sarn::IoFunc io, std::FILE* f) { return original.diskIO(io, f, 1, 18); });
    // The NIC count follows the channel block: its count and three 2-byte channels.
    putLe32(bytes, 4 + 3 * 2, 1000000);

    WifiNICs read;
    // The result isn't checked, as the bytes hold one NIC while the count asks for far more. What
    // matters is the state the record is left in.
    readFrom(bytes, [&](sarn::IoFunc io, std::FILE* f) { return read.diskIO(io, f, 1, 18); });
    EXPECT_LE(read.nicCount, WifiNICs::MAX_NICS);
    // Walks the table as a caller would; no entry may hold a vendor longer than the six characters
    // that were written.
    for (std::uint32_t i = 0; i < read.nicCount; ++i)
        EXPECT_LE(read.nics[i].vendor.size(), 6u);
    EXPECT_NE(libraryLog().find("WifiNICs read with nicCount 1000000, clamped to 8"), std::string::npos)
        << libraryLog();
}

}  // namespace

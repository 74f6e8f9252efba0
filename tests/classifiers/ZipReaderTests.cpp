/*
 * Tests reading ZIP archives from a file and from memory, and how broken or dishonest ones are
 * refused. The fixture writes a real archive under root() and returns its bytes, which a test may
 * then cut, patch or damage before opening them from memory. Reading takes three steps in order:
 * open, list the entries, then read one of them under a size limit. The outcome is ok, tooLarge or
 * corrupt, and the tests also check that refused reads leave no output.
 */
#include "ClassifierTestSupport.h"

#include "classifiers/ZipReader.h"
#include "wire/ByteOrder.h"

#include <gtest/gtest.h>

namespace {

using namespace classifier_test;
using sarn::detail::ZipEntryInfo;
using sarn::detail::ZipReader;
using sarn::detail::ZipReadResult;

constexpr std::uint32_t LOCAL_HEADER_SIGNATURE = 0x04034b50;
constexpr std::uint32_t CENTRAL_HEADER_SIGNATURE = 0x02014b50;
// Offsets of the uncompressed size, counted from the signature of each header; the central header
// has it two bytes later.
constexpr std::size_t LOCAL_SIZE_AT = 22;
constexpr std::size_t CENTRAL_SIZE_AT = 24;
constexpr std::size_t LIMIT = 1u << 20;

// Patches the uncompressed size that the archive declares for its only entry, in the local
// header and in the central directory alike.
void declareSize(std::vector<std::uint8_t>& archive, std::uint32_t size) {
    // Adding to i instead of subtracting from size() keeps the bound right for an archive shorter
    // than four bytes, where the unsigned difference would wrap.
    for (std::size_t i = 0; i + 4 <= archive.size(); ++i) {
        const std::uint32_t signature = sarn::wire::le32(&archive[i]);
        if (signature == LOCAL_HEADER_SIGNATURE)
            sarn::wire::putLe32(&archive[i + LOCAL_SIZE_AT], size);
        else if (signature == CENTRAL_HEADER_SIGNATURE)
            sarn::wire::putLe32(&archive[i + CENTRAL_SIZE_AT], size);
    }
}

class ZipReaderTest : public ClassifierTest {
protected:
    std::vector<std::uint8_t> archiveOf(const std::vector<ZipItem>& items) {
        // Each call overwrites the same file, so only the returned bytes outlast the next call.
        const fs::path path = root() / "test.zip";
        writeZip(path, items);
        return readBytes(path);
    }

    ZipReadResult readOnly(const std::vector<std::uint8_t>& archive, std::vector<std::uint8_t>& out,
                           std::size_t limit = LIMIT) {
        ZipReader reader;
        EXPECT_TRUE(reader.openMemory(archive.data(), archive.size()));
        std::vector<ZipEntryInfo> entries;
        EXPECT_TRUE(reader.listEntries(entries));
        EXPECT_EQ(entries.size(), 1u);
        // The ASSERT macros need a function returning void, so this check keeps entries[0] from
        // being read when the listing failed.
        if (entries.size() != 1)
            return ZipReadResult::corrupt;
        return reader.readEntry(entries[0], limit, out);
    }
};

TEST_F(ZipReaderTest, ListsAndReadsFromFileAndFromMemory) {
    const std::string big(200000, 'x');
    writeZip(root() / "set.zip", {{"first.txt", "one"}, {"sub/second.bin", big}, {"empty", ""}});
    const std::vector<std::uint8_t> archive = readBytes(root() / "set.zip");

    ZipReader fromFile;
    ZipReader fromMemory;
    ASSERT_TRUE(fromFile.openFile((root() / "set.zip").string()));
    ASSERT_TRUE(fromMemory.openMemory(archive.data(), archive.size()));
    for (ZipReader* reader : {&fromFile, &fromMemory}) {
        std::vector<ZipEntryInfo> entries;
        ASSERT_TRUE(reader->listEntries(entries));
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].name, "first.txt");
        EXPECT_EQ(entries[1].name, "sub/second.bin");
        EXPECT_EQ(entries[1].declaredSize, big.size());
        EXPECT_EQ(entries[2].name, "empty");
        std::vector<std::uint8_t> out;
        // Read out of order: each entry is found by its own position.
        EXPECT_EQ(reader->readEntry(entries[1], LIMIT, out), ZipReadResult::ok);
        EXPECT_EQ(std::string(out.begin(), out.end()), big);
        EXPECT_EQ(reader->readEntry(entries[0], LIMIT, out), ZipReadResult::ok);
        EXPECT_EQ(std::string(out.begin(), out.end()), "one");
        // The buffer still holds "one" from the read before, so reading an empty entry has to
        // clear it.
        EXPECT_EQ(reader->readEntry(entries[2], LIMIT, out), ZipReadResult::ok);
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(ZipReaderTest, RefusesWhatIsNotAnArchive) {
    ZipReader reader;
    const std::vector<std::uint8_t> garbage(1000, 0x5A);
    EXPECT_FALSE(reader.openMemory(garbage.data(), garbage.size()));
    EXPECT_FALSE(reader.openMemory(nullptr, 0));
    EXPECT_FALSE(reader.openFile((root() / "missing.zip").string()));

    std::vector<std::uint8_t> archive = archiveOf({{"a.txt", std::string(5000, 'a')}});
    // A ZIP archive keeps its directory at the end, so the first half has lost it.
    archive.resize(archive.size() / 2);
    EXPECT_FALSE(reader.openMemory(archive.data(), archive.size()));
    EXPECT_FALSE(reader.isOpen());
}

TEST_F(ZipReaderTest, DeclaredSizeAboveTheLimitIsRefusedBeforeInflating) {
    std::vector<std::uint8_t> archive = archiveOf({{"a.txt", std::string(3000, 'a')}});
    std::vector<std::uint8_t> out;
    // The limit is inclusive: 3000 bytes are refused at 2999 and read at 3000.
    EXPECT_EQ(readOnly(archive, out, 2999), ZipReadResult::tooLarge);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(readOnly(archive, out, 3000), ZipReadResult::ok);

    // The data still inflates to 3000 bytes, far below LIMIT, so only the declared number can
    // cause this refusal.
    declareSize(archive, 0x7FFFFFFF);
    EXPECT_EQ(readOnly(archive, out), ZipReadResult::tooLarge);
}

TEST_F(ZipReaderTest, DeclaredSizeThatLiesIsCorrupt) {
    const std::vector<std::uint8_t> honest = archiveOf({{"a.txt", std::string(3000, 'a')}});
    // The true size is 3000, so these values miss it on both sides, by one byte and by a lot. All
    // lie below LIMIT, otherwise the answer would be tooLarge.
    for (std::uint32_t declared : {10u, 2999u, 3001u, 100000u}) {
        std::vector<std::uint8_t> archive = honest;
        declareSize(archive, declared);
        std::vector<std::uint8_t> out;
        EXPECT_EQ(readOnly(archive, out), ZipReadResult::corrupt) << declared;
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(ZipReaderTest, DamagedDataIsCorrupt) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i * 7919 % 1000) + ",";
    std::vector<std::uint8_t> archive = archiveOf({{"numbers.txt", text}});
    // Inside the deflated data, well past the 30-byte local header and the name.
    for (std::size_t i = 60; i < 80; ++i)
        archive[i] ^= 0xA5;
    std::vector<std::uint8_t> out;
    EXPECT_EQ(readOnly(archive, out), ZipReadResult::corrupt);
    EXPECT_TRUE(out.empty());
}

}  // namespace

#pragma once
// Records moved through real FILE streams: what a record writes, and a file holding given bytes.

#include <Sarn/Sarn.h>

#include "support/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace sarn::test {

using Bytes = std::vector<std::uint8_t>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A temporary file holding bytes, positioned at its start.
inline File fileWith(const Bytes& bytes) {
    File file(std::tmpfile());
    if (file && !bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    if (file)
        std::rewind(file.get());
    return file;
}

// The bytes that transfer writes; fails the test when it reports failure.
template <typename Transfer>
Bytes written(Transfer transfer) {
    File file(std::tmpfile());
    EXPECT_TRUE(transfer(sarn::fileWrite, file.get()));
    const long size = std::ftell(file.get());
    Bytes bytes(static_cast<std::size_t>(size));
    std::rewind(file.get());
    if (size > 0) {
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    }
    return bytes;
}

// Reads bytes through transfer; the result of the transfer.
template <typename Transfer>
bool readFrom(const Bytes& bytes, Transfer transfer) {
    File file = fileWith(bytes);
    return transfer(sarn::fileRead, file.get());
}

// Little-endian bytes of a hand-made layout.
class ByteWriter {
public:
    ByteWriter& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    ByteWriter& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    ByteWriter& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // A text in a fixed field of units, zero-filled.
    ByteWriter& units(std::u16string_view text, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            u16(i < text.size() ? text[i] : 0);
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Keeps the library log in a temporary folder for the test's lifetime.
class LibraryLogFixture : public ::testing::Test {
protected:
    void SetUp() override { sarn::detail::openLibraryLog(folder.str()); }
    void TearDown() override { sarn::detail::closeLibraryLog(); }
    std::string libraryLog() const { return readWholeFile(folder.path() / "logs" / "sarnlib.txt"); }

    TempFolder folder;
};

// A classifier and a radio band that only carry their records' fields.
class TestClassifier : public Classifier {
public:
    TestClassifier() = default;
    explicit TestClassifier(std::uint32_t id) { templateId = id; }
    bool unload() override { return true; }
    bool load() override { return true; }
    bool setPeriod(unsigned) override { return true; }
    bool setOption(bool) override { return true; }
};

class TestRadioBand : public RadioBand {
public:
    TestRadioBand() = default;
    TestRadioBand(std::uint32_t left, std::uint32_t right, const std::uint8_t bytes24to29[6], std::uint8_t mask,
                  const std::uint8_t serial[6])
        : RadioBand(left, right, 625, 20000, 1, 7, bytes24to29, -90, 10, mask, 39, 40, serial) {}
    MonitoredBand* beginMonitoring(SarnMonBandRequest*) override { return nullptr; }
};

}  // namespace sarn::test
